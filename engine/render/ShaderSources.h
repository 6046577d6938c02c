#pragma once

#include <vector>

namespace engine {

/// The renderer's GLSL, written without a #version line: GlProgram puts "#version 330 core" in
/// front on desktop and "#version 300 es" on phones, so the sources keep to what both accept.
class ShaderSources {
public:
    struct Program {
        const char* name;
        const char* vertex;
        const char* fragment;
        /// "#define" lines that pick a variant of the sources.
        const char* defines = "";
    };
    /// Lit meshes: instanced, sun with shadow map, hemisphere ambient, fog, gamma output.
    static const Program& Mesh();
    /// The same with a texture; kept apart so untextured pixels skip the texture fetch.
    static const Program& TexturedMesh();
    /// The two above with one shadow-map comparison instead of four, for software rasterisers.
    static const Program& MeshOneShadowTap();
    static const Program& TexturedMeshOneShadowTap();
    /// The two lit ones without the shadow-map lookup, for what no shadow in the map can reach
    /// (the lookup is a good part of each pixel's cost on a software rasteriser).
    static const Program& UnshadowedMesh();
    static const Program& UnshadowedTexturedMesh();
    /// The software rasteriser's four above for scenes whose fog is linear or off: it runs every
    /// branch a pixel could take, so the exponential fogs' code is left out rather than skipped.
    static const Program& LinearFogMeshOneShadowTap();
    static const Program& LinearFogTexturedMeshOneShadowTap();
    static const Program& LinearFogUnshadowedMesh();
    static const Program& LinearFogUnshadowedTexturedMesh();
    /// Depth only, for the shadow map.
    static const Program& Depth();
    /// The sky gradient behind everything.
    static const Program& Sky();
    /// Camera-facing quads of particles and lines.
    static const Program& Billboard();
    static std::vector<Program> All() {
        return {Mesh(),
                TexturedMesh(),
                MeshOneShadowTap(),
                TexturedMeshOneShadowTap(),
                UnshadowedMesh(),
                UnshadowedTexturedMesh(),
                LinearFogMeshOneShadowTap(),
                LinearFogTexturedMeshOneShadowTap(),
                LinearFogUnshadowedMesh(),
                LinearFogUnshadowedTexturedMesh(),
                Depth(),
                Sky(),
                Billboard()};
    }
};

} // namespace engine
