/*
 * Holds the GLSL text for the lit meshes, shadow depth, sky and billboard passes, and pairs a
 * vertex with a fragment source for each named program. The mesh variants share two sources and
 * differ in the #define lines that switch blocks on or off in both stages. The fog and
 * output-encoding helpers are a macro of string literals pasted into the mesh, sky and billboard
 * fragment sources, so one edit changes them together. Lighting and fog work on linear colours,
 * and ToScreen takes the square root as the last step.
 */
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Shared by the lit passes: fog and the conversion to the screen's sRGB encoding.
#define VANTORO_FOG_GLSL                                                                                     \
    "uniform vec4 uFogColor;  // linear rgb, a = 1 when fog is on\n"                                         \
    "uniform vec4 uFogParams; // mode (0 linear, 1 exp, 2 exp2), density, start, end\n"                      \
    "vec3 ApplyFog(vec3 color, float dist) {\n"                                                              \
    "    if (uFogColor.a < 0.5) return color;\n"                                                             \
    "    float f;\n"                                                                                         \
    "    if (uFogParams.x < 0.5) f = clamp((uFogParams.w - dist) / max(uFogParams.w - uFogParams.z, 1e-4), " \
    "0.0, 1.0);\n"                                                                                           \
    "#ifndef LINEAR_FOG\n"                                                                                   \
    "    else {\n"                                                                                           \
    "        // One exp for both modes: a software rasteriser runs every branch its pixels could take.\n"    \
    "        float d = uFogParams.y * dist;\n"                                                               \
    "        if (uFogParams.x > 1.5) d *= d;\n"                                                              \
    "        f = exp(-d);\n"                                                                                 \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "    return mix(uFogColor.rgb, color, f);\n"                                                             \
    "}\n"                                                                                                    \
    "vec3 ToScreen(vec3 linear) { return sqrt(max(linear, vec3(0.0))); }\n"

// Locations 3 to 6 carry the four columns of the instance's model matrix. Dividing the normal by
// the squared scales and then applying the model leaves one division by each scale: with scale
// (2,1,1), normal (1,1,0) becomes (0.25,1,0), then (0.5,1,0) before normalizing. This holds for
// rotation and scale but not for shear. The shadow offset factor runs from 0.3 facing the light to
// 1.3 facing away. uShadowMatrix must map the map's box to 0..1, because the fragment stage treats
// positions outside that range as lit.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;    // linear rgb, alpha
layout(location = 8) in vec4 iEmission; // linear rgb, a = flags: +1 unlit, +2 receives no shadow
layout(location = 9) in vec4 iUv;       // tiling xy, offset zw
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uToLight;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
flat out vec4 vEmission;
#ifndef UNSHADOWED
// The light's projection is orthographic: w is 1, so the lookup needs no divide per pixel.
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a scaled rotation without a matrix inverse: divide by the squared scales.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
    vWorld = world.xyz;
    vNormal = n;
#ifdef TEXTURED
    vUv = aUv * iUv.xy + iUv.zw;
#endif
    vColor = iColor;
    vEmission = iEmission;
#ifndef UNSHADOWED
    // Normal offset against shadow acne, most where the surface turns away from the light.
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * (uShadowNormalOffset * (0.3 + slope)), 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = "precision highp float;\n"
                                  "precision highp sampler2DShadow;\n" VANTORO_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
#endif
flat in vec4 vColor;
flat in vec4 vEmission;
#ifndef UNSHADOWED
in vec3 vShadow;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;      // linear, times intensity
uniform vec4 uShadowParams;    // on, strength, texel size, fade start distance
uniform float uShadowDistance;
uniform vec3 uAmbient;         // linear
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 outColor;

#ifndef UNSHADOWED
float ShadowLight() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef ONE_SHADOW_TAP
    // One bilinear comparison on a coarser map: about the same soft edge, a quarter of the fetches.
    return texture(uShadowMap, p);
#else
    // Four bilinear comparisons in a square: a soft edge for the cost of four fetches.
    float t = uShadowParams.z;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.7) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.7, -0.7) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.7, 0.7) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.7) * t, p.z));
    return s * 0.25;
#endif
}
#endif

void main() {
#ifdef TEXTURED
    vec4 tex = texture(uTexture, vUv);
    vec3 albedo = vColor.rgb * tex.rgb * tex.rgb; // gamma 2, as ColorSpace::ToLinear
    float alpha = vColor.a * tex.a;
#else
    vec3 albedo = vColor.rgb;
    float alpha = vColor.a;
#endif
    float flags = vEmission.a;
    bool unlit = mod(flags, 2.0) > 0.5;
    bool receives = flags < 1.5;
    vec3 toEye = uCameraPosition - vWorld;
    // One reciprocal square root gives both the distance and the direction to the eye.
    float toEye2 = max(dot(toEye, toEye), 1e-12);
    float invDist = inversesqrt(toEye2);
    float dist = toEye2 * invDist;
    vec3 color;
    if (unlit) {
        color = albedo + vEmission.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToLight), 0.0);
        float light = 1.0;
#ifndef UNSHADOWED
        if (receives && uShadowParams.x > 0.5 && ndl > 0.0) {
            float shadow = mix(1.0, ShadowLight(), uShadowParams.y);
            float fade = clamp((dist - uShadowParams.w) / max(uShadowDistance - uShadowParams.w, 1e-3), 0.0, 1.0);
            light = mix(shadow, 1.0, fade);
        }
#endif
        // A little more ambient from the sky above than from the ground below.
        vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
        vec3 v = toEye * invDist;
        vec3 h = normalize(uToLight + v);
        // (n.h)^32 by squaring: pow() costs a log and an exp per pixel on software rasterisers.
        float spec = max(dot(n, h), 0.0);
        spec *= spec;
        spec *= spec;
        spec *= spec;
        spec *= spec;
        spec *= spec * 0.12 * ndl;
        color = albedo * (ambient + uLightColor * (ndl * light)) + uLightColor * (spec * light) + vEmission.rgb;
    }
    outColor = vec4(ToScreen(ApplyFog(color, dist)), alpha);
}
)";

// Uses the same locations for position and model columns as the mesh vertex source and leaves out
// the rest. The two must stay in step, or casters would be drawn into the map at other places than
// on screen.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The body is empty because depth comes from rasterization and there is no colour to write. The
// stage still has to exist, since an OpenGL ES program does not link without a fragment shader.
const char* const kDepthFragment = R"(
precision highp float;
void main() {}
)";

// Needs no vertex attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle whose
// clipped part is exactly the screen. With z equal to w the depth is 1, so against a depth buffer
// cleared to 1 a GL_LESS test would reject it while GL_LEQUAL lets it through.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, on the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the difference as the view ray, which
// cancels the camera's position. The square root makes the gradient change fastest near the
// horizon: y = 0.25 is already halfway to uSkyTop. Three squarings raise the haze to the 8th
// power, so the fog's share is 0.8 at y = 0, about 0.34 at y = 0.1 and almost nothing at y = 0.5.
// Only the fog's colour and on switch matter here, not its mode or distances.
const char* const kSkyFragment = "precision highp float;\n" VANTORO_FOG_GLSL R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;     // linear
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 sky = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyBottom, sqrt(-y));
    // Fog thickens the haze at the horizon so distant ground meets the sky without a seam.
    if (uFogColor.a > 0.5) {
        float haze = 1.0 - abs(y);
        haze *= haze;
        haze *= haze;
        haze *= haze;
        sky = mix(sky, uFogColor.rgb, haze * 0.8);
    }
    outColor = vec4(ToScreen(sky), 1.0);
}
)";

// Corners arrive already in world space, so there is no model matrix and whoever fills the buffer
// must have turned the quads to the camera. The third component of aUvRound is the switch for
// round dots.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUvRound;
layout(location = 2) in vec4 aColor; // linear rgb, alpha
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vUvRound;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUvRound = aUvRound;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// For round dots the uv is remapped to -1..1 about the centre: at r = 0.8 half the alpha is left,
// and the quad's corners, at r of about 1.41, vanish. Pixels at or below 0.004 alpha, roughly one
// step of an 8-bit channel, are discarded so that they write neither colour nor depth. Fog changes
// the colour but leaves alpha as it is.
const char* const kBillboardFragment = "precision highp float;\n" VANTORO_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vUvRound;
in vec4 vColor;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 outColor;
void main() {
    float alpha = vColor.a;
    if (vUvRound.z > 0.5) {
        // A soft round dot: full inside, fading over the outer third.
        float r = length(vUvRound.xy * 2.0 - 1.0);
        alpha *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    if (alpha <= 0.004) discard;
    outColor = vec4(ToScreen(ApplyFog(vColor.rgb, length(vWorld - uCameraPosition))), alpha);
}
)";

} // namespace

// The Program is built on the first call and lives until the process ends, so the returned
// reference can be kept. With no defines this is the fullest untextured variant: four shadow taps
// and every fog mode.
const ShaderSources::Program& ShaderSources::Mesh() {
    static const Program p{"mesh", kMeshVertex, kMeshFragment};
    return p;
}
// TEXTURED must reach both stages: it declares vUv as an output of one and an input of the other,
// and defining it for the fragment stage alone would leave that input unmatched.
const ShaderSources::Program& ShaderSources::TexturedMesh() {
    static const Program p{"textured mesh", kMeshVertex, kMeshFragment, "#define TEXTURED 1\n"};
    return p;
}
// ONE_SHADOW_TAP changes nothing but the body of ShadowLight, so the vertex stage is the same as
// for Mesh.
const ShaderSources::Program& ShaderSources::MeshOneShadowTap() {
    static const Program p{"mesh, one shadow tap", kMeshVertex, kMeshFragment, "#define ONE_SHADOW_TAP 1\n"};
    return p;
}
// Each define ends with a newline because a preprocessor directive runs to the end of its line;
// without it the second define would become part of the first one's value.
const ShaderSources::Program& ShaderSources::TexturedMeshOneShadowTap() {
    static const Program p{"textured mesh, one shadow tap", kMeshVertex, kMeshFragment,
                           "#define TEXTURED 1\n#define ONE_SHADOW_TAP 1\n"};
    return p;
}
// UNSHADOWED removes vShadow from both stages along with ShadowLight, so the light factor stays 1.
// ONE_SHADOW_TAP would have no effect here, as the code it selects is gone.
const ShaderSources::Program& ShaderSources::UnshadowedMesh() {
    static const Program p{"mesh, unshadowed", kMeshVertex, kMeshFragment, "#define UNSHADOWED 1\n"};
    return p;
}
const ShaderSources::Program& ShaderSources::UnshadowedTexturedMesh() {
    static const Program p{"textured mesh, unshadowed", kMeshVertex, kMeshFragment,
                           "#define TEXTURED 1\n#define UNSHADOWED 1\n"};
    return p;
}
// With LINEAR_FOG the fog factor is set only in the linear branch, so use these variants only when
// fog is off or uFogParams.x is 0. For fog from 10 to 50, a pixel at distance 20 keeps (50 - 20) /
// 40 = 0.75 of its own colour.
const ShaderSources::Program& ShaderSources::LinearFogMeshOneShadowTap() {
    static const Program p{"mesh, one shadow tap, linear fog", kMeshVertex, kMeshFragment,
                           "#define ONE_SHADOW_TAP 1\n#define LINEAR_FOG 1\n"};
    return p;
}
const ShaderSources::Program& ShaderSources::LinearFogTexturedMeshOneShadowTap() {
    static const Program p{"textured mesh, one shadow tap, linear fog", kMeshVertex, kMeshFragment,
                           "#define TEXTURED 1\n#define ONE_SHADOW_TAP 1\n#define LINEAR_FOG 1\n"};
    return p;
}
const ShaderSources::Program& ShaderSources::LinearFogUnshadowedMesh() {
    static const Program p{"mesh, unshadowed, linear fog", kMeshVertex, kMeshFragment,
                           "#define UNSHADOWED 1\n#define LINEAR_FOG 1\n"};
    return p;
}
const ShaderSources::Program& ShaderSources::LinearFogUnshadowedTexturedMesh() {
    static const Program p{"textured mesh, unshadowed, linear fog", kMeshVertex, kMeshFragment,
                           "#define TEXTURED 1\n#define UNSHADOWED 1\n#define LINEAR_FOG 1\n"};
    return p;
}
// Takes no defines: the sources of this program and the two below have no variant blocks of their
// own.
const ShaderSources::Program& ShaderSources::Depth() {
    static const Program p{"depth", kDepthVertex, kDepthFragment};
    return p;
}
const ShaderSources::Program& ShaderSources::Sky() {
    static const Program p{"sky", kSkyVertex, kSkyFragment};
    return p;
}
const ShaderSources::Program& ShaderSources::Billboard() {
    static const Program p{"billboard", kBillboardVertex, kBillboardFragment};
    return p;
}

} // namespace engine
