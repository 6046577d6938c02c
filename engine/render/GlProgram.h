#pragma once

#include <string>

namespace engine {

/// Which GLSL dialect shader sources are compiled as.
enum class GlslDialect { Desktop330, Es300 };

/// A linked vertex + fragment shader pair. Needs a current GL context.
class GlProgram {
public:
    /// Compiles and links `vertex` and `fragment` (sources without a #version line) in `dialect`,
    /// with `defines` ("#define X 1" lines) put in front of both; false with the compiler's log in
    /// `error`.
    bool Build(const std::string& name, const char* vertex, const char* fragment, GlslDialect dialect,
               std::string& error, const char* defines = "");
    void Destroy();
    /// Drops the program without deleting it (its context is gone).
    void Forget() { _id = 0; }
    void Use() const;
    unsigned id() const { return _id; }
    /// Location of a uniform; -1 when the program has none of that name (GL ignores -1).
    int Uniform(const char* name) const;

private:
    unsigned _id = 0;
};

} // namespace engine
