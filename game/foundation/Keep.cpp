// Game library root.
