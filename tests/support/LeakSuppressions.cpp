// Under the leak checker: SDL opens a D-Bus connection when a subsystem starts and libdbus keeps
// its global state until process exit (SDL 2.26 never calls dbus_shutdown). That memory is not
// ours to free, so the checker is told to ignore it; everything else still counts.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
