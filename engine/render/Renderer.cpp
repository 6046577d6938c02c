#include "engine/render/Renderer.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/input/Input.h"
#include "engine/render/BillboardBatch.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneObject.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

struct MeshUniforms {
    int viewProjection, shadowMatrix, toLight, shadowNormalOffset, texture, shadowMap, lightColor,
        shadowParams, shadowDistance, ambient, cameraPosition, fogColor, fogParams;
};

/// What every lit mesh program hears in one camera pass.
struct LitValues {
    Matrix4x4 viewProjection, shadowMatrix;
    Vector3 toLight, cameraPosition;
    float shadowNormalOffset = 0, shadowDistance = 0;
    Color lightColor, ambient;
    std::array<float, 4> shadowParams{};
};

/// One instance waiting to be drawn, with what it is sorted and grouped by.
struct Pending {
    uint64_t key;   // shape and texture
    float distance; // from the camera, for transparent ordering
    MeshInstance instance;
};

/// A renderer part considered for this camera.
struct Candidate {
    const MeshRenderer* renderer;
    PrimitiveShape shape;
    Matrix4x4 model;
    const Material* material;
    Vector3 centre;
    float radius;
    bool seen;
    bool casts;
};

struct Group {
    PrimitiveShape shape;
    bool coarse;
    bool unshadowed;
    unsigned texture;
    size_t first;
    int count;
};

} // namespace

struct RendererState {
    bool initialized = false;
    GlslDialect dialect = GlslDialect::Desktop330;
    // The lit mesh program: untextured and textured, each with and without the shadow lookup (and on
    // a software rasteriser, the four again for linear fog or none). Only
    // the first is built at start; the others when first drawn with (a level has no textures).
    std::array<GlProgram, 8> mesh;
    std::array<const ShaderSources::Program*, 8> meshSources{};
    std::array<bool, 8> meshFailed{};
    std::array<MeshUniforms, 8> mu{};
    std::array<int, 8> meshPass{}; // the camera pass whose values each program holds
    int pass = 0;
    LitValues lit;
    GlProgram depth, sky, billboard;
    // Built when first drawn with: a screen the interface covers needs none of them.
    bool depthFailed = false, skyFailed = false, billboardFailed = false;
    int depthViewProjection = -1;
    int skyInverse = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyFogColor = -1;
    int billboardViewProjection = -1, billboardCamera = -1, billboardFogColor = -1, billboardFogParams = -1;
    std::array<GpuMesh, PrimitiveShapeCount> meshes, coarseMeshes;
    unsigned instanceBuffer = 0, emptyVao = 0;
    size_t instanceBytes = 0;
    bool instancesWritten = false; // in this frame
    ShadowMap shadowMap;
    ShadowContent shadowContent;
    ShadowReach shadowReach;
    std::vector<float> shadowState;
    bool softwareRasteriser = false;
    bool drewFrame = false; // since Initialize
    BillboardBatch billboards;
    Renderer::Stats stats;
    bool reportedGlError = false;

    // Per-camera scratch, kept to avoid allocations every frame.
    std::vector<Candidate> candidates;
    std::vector<Pending> casters, opaque, transparent;
    std::vector<MeshInstance> upload;
    std::vector<Group> casterGroups, opaqueGroups, transparentGroups;
    std::vector<BillboardVertex> quads;
};

namespace {

RendererState& S() {
    return ContextSlot<RendererState>::Get();
}

struct Frustum {
    std::array<Vector4, 6> planes;
    bool Sees(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

Frustum FrustumOf(const Matrix4x4& vp) {
    // Rows of the view-projection combine into the six clip planes (Gribb and Hartmann).
    auto row = [&](int r) { return Vector4(vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)); };
    Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f{{w + x, w - x, w + y, w - y, w + z, w - z}};
    for (auto& p : f.planes) {
        float len = Vector3(p.x, p.y, p.z).Magnitude();
        if (len > 0) p = p * (1.0f / len);
    }
    return f;
}

void SetMatrix(int location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.Data());
}
void SetVector(int location, Vector3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(int location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

void SetFog(int colorLocation, int paramsLocation, const RenderSettings& rs) {
    Color fc = ColorSpace::ToLinear(rs.fogColor);
    glUniform4f(colorLocation, fc.r, fc.g, fc.b, rs.fog ? 1.0f : 0.0f);
    glUniform4f(paramsLocation, static_cast<float>(rs.fogMode), rs.fogDensity, rs.fogStartDistance,
                rs.fogEndDistance);
}

/// Shape, coarse mesh or not, texture, shadow lookup or not: what one instanced draw shares.
uint64_t KeyOf(PrimitiveShape shape, unsigned texture, bool coarse = false, bool unshadowed = false) {
    return (static_cast<uint64_t>(shape) << 34) | (coarse ? (1ull << 33) : 0) |
           (static_cast<uint64_t>(texture) << 1) | (unshadowed ? 1u : 0u);
}

/// How far past a pixel's spot the shadow lookup reads, in map texels: the normal offset (at most
/// 1.95), the filter (1.7 with four taps) and a margin.
constexpr float kShadowReachPadTexels = 5.0f;

/// Below this radius on screen the coarse mesh's outline stays within half a pixel of the fine one
/// (a radius r in pixels with n segments strays r * (1 - cos(pi / n)) from the circle).
constexpr float kCoarseBelowPixels = 12.0f;

float MaxScale(const Matrix4x4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c)
        s = Mathf::Max(s, Vector3(m.m[c][0], m.m[c][1], m.m[c][2]).SqrMagnitude());
    return Mathf::Sqrt(s);
}

MeshInstance MakeInstance(const Matrix4x4& model, const Material& mat, bool receiveShadows) {
    MeshInstance in;
    std::memcpy(in.model, model.Data(), sizeof(in.model));
    Color c = ColorSpace::ToLinear(mat.color);
    Color e = ColorSpace::ToLinear(mat.emission);
    float flags = (mat.unlit ? 1.0f : 0.0f) + (receiveShadows ? 0.0f : 2.0f);
    in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
    in.emission[0] = e.r, in.emission[1] = e.g, in.emission[2] = e.b, in.emission[3] = flags;
    in.uv[0] = mat.tiling.x, in.uv[1] = mat.tiling.y, in.uv[2] = 0, in.uv[3] = 0;
    return in;
}

/// Appends `items` to the upload buffer in groups of equal key (the items are already sorted).
void GroupInto(const std::vector<Pending>& items, std::vector<Group>& groups, bool merge) {
    auto& s = S();
    groups.clear();
    for (const auto& p : items) {
        auto shape = static_cast<PrimitiveShape>(p.key >> 34);
        bool coarse = (p.key >> 33) & 1u;
        bool unshadowed = p.key & 1u;
        auto texture = static_cast<unsigned>((p.key >> 1) & 0xffffffffu);
        if (merge && !groups.empty() && groups.back().shape == shape && groups.back().coarse == coarse &&
            groups.back().unshadowed == unshadowed && groups.back().texture == texture)
            ++groups.back().count;
        else
            groups.push_back({shape, coarse, unshadowed, texture, s.upload.size(), 1});
        s.upload.push_back(p.instance);
    }
}

/// Builds `p` from `src` when first needed; false (logged once) when it cannot be built.
bool Built(GlProgram& p, const ShaderSources::Program& src, bool& failed) {
    if (p.id()) return true;
    if (failed) return false;
    std::string error;
    if (p.Build(src.name, src.vertex, src.fragment, S().dialect, error, src.defines)) return true;
    Log::Errorf("Renderer: {}", error);
    failed = true;
    return false;
}

bool DepthReady() {
    auto& s = S();
    if (s.depth.id()) return true;
    if (!Built(s.depth, ShaderSources::Depth(), s.depthFailed)) return false;
    s.depthViewProjection = s.depth.Uniform("uViewProjection");
    return true;
}

bool SkyReady() {
    auto& s = S();
    if (s.sky.id()) return true;
    if (!Built(s.sky, ShaderSources::Sky(), s.skyFailed)) return false;
    s.skyInverse = s.sky.Uniform("uInverseViewProjection");
    s.skyTop = s.sky.Uniform("uSkyTop");
    s.skyHorizon = s.sky.Uniform("uSkyHorizon");
    s.skyBottom = s.sky.Uniform("uSkyBottom");
    s.skyFogColor = s.sky.Uniform("uFogColor");
    return true;
}

bool BillboardReady() {
    auto& s = S();
    if (s.billboard.id()) return true;
    if (!Built(s.billboard, ShaderSources::Billboard(), s.billboardFailed)) return false;
    s.billboardViewProjection = s.billboard.Uniform("uViewProjection");
    s.billboardCamera = s.billboard.Uniform("uCameraPosition");
    s.billboardFogColor = s.billboard.Uniform("uFogColor");
    s.billboardFogParams = s.billboard.Uniform("uFogParams");
    return true;
}

bool BuildMesh(size_t v) {
    auto& s = S();
    if (s.mesh[v].id()) return true;
    if (!s.meshSources[v] || !Built(s.mesh[v], *s.meshSources[v], s.meshFailed[v])) return false;
    const GlProgram& m = s.mesh[v];
    s.mu[v] = {m.Uniform("uViewProjection"), m.Uniform("uShadowMatrix"),
               m.Uniform("uToLight"),        m.Uniform("uShadowNormalOffset"),
               m.Uniform("uTexture"),        m.Uniform("uShadowMap"),
               m.Uniform("uLightColor"),     m.Uniform("uShadowParams"),
               m.Uniform("uShadowDistance"), m.Uniform("uAmbient"),
               m.Uniform("uCameraPosition"), m.Uniform("uFogColor"),
               m.Uniform("uFogParams")};
    s.meshPass[v] = 0;
    return true;
}

/// Makes lit variant `v` current with this camera pass's values; false when it cannot be built.
bool UseMesh(size_t v, const RenderSettings& rs) {
    auto& s = S();
    if (!BuildMesh(v)) return false;
    s.mesh[v].Use();
    if (s.meshPass[v] == s.pass) return true;
    s.meshPass[v] = s.pass;
    const auto& u = s.mu[v];
    const LitValues& l = s.lit;
    SetMatrix(u.viewProjection, l.viewProjection);
    SetMatrix(u.shadowMatrix, l.shadowMatrix);
    SetVector(u.toLight, l.toLight);
    glUniform1f(u.shadowNormalOffset, l.shadowNormalOffset);
    SetColor3(u.lightColor, l.lightColor);
    glUniform4f(u.shadowParams, l.shadowParams[0], l.shadowParams[1], l.shadowParams[2], l.shadowParams[3]);
    glUniform1f(u.shadowDistance, l.shadowDistance);
    SetColor3(u.ambient, l.ambient);
    SetVector(u.cameraPosition, l.cameraPosition);
    SetFog(u.fogColor, u.fogParams, rs);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    return true;
}

/// Draws the groups; `lit` picks the mesh program variant and binds the texture of each group.
void DrawGroups(const std::vector<Group>& groups, bool lit, bool coarse = false) {
    auto& s = S();
    int variant = -1;
    bool usable = true;
    const RenderSettings& rs = RenderSettings::Active();
    const int fogVariants = lit && s.softwareRasteriser && (!rs.fog || rs.fogMode == FogMode::Linear) ? 4 : 0;
    for (const auto& g : groups) {
        const GpuMesh& m = (coarse || g.coarse ? s.coarseMeshes : s.meshes)[static_cast<size_t>(g.shape)];
        if (lit) {
            int want = (g.texture == TextureCache::White() ? 0 : 1) + (g.unshadowed ? 2 : 0) + fogVariants;
            if (want != variant) usable = UseMesh(static_cast<size_t>(want), rs);
            variant = want;
            if (!usable) continue;
            if (want & 1) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, g.texture);
            }
        }
        m.BindInstances(s.instanceBuffer, g.first * sizeof(MeshInstance));
        m.Draw(g.count);
        ++s.stats.drawCalls;
        s.stats.triangles += m.triangleCount() * g.count;
    }
}

/// False when a sphere moving `reach` along `dir` stays outside one of the planes: its shadow
/// cannot land in the view.
bool ShadowMayReach(const Frustum& slice, Vector3 c, float r, Vector3 dir, float reach) {
    Vector3 end = c + dir * reach;
    for (const auto& p : slice.planes) {
        float a = p.x * c.x + p.y * c.y + p.z * c.z + p.w, b = p.x * end.x + p.y * end.y + p.z * end.z + p.w;
        if (a < -r && b < -r) return false;
    }
    return true;
}

/// Collects what `cam` sees, and what throws a shadow onto what it sees, into the scratch lists.
void Collect(const Camera& cam, const Frustum& frustum, const ShadowView* shadow, const Frustum* slice,
             Vector3 lightDir, float shadowDistance) {
    auto& s = S();
    s.casters.clear();
    s.opaque.clear();
    s.transparent.clear();
    s.candidates.clear();
    const Camera::PixelScale pixels = cam.pixelScale();
    const Vector3 eye = pixels.eye;
    float lowestReceiver = Mathf::Infinity;
    auto add = [&](const MeshRenderer& r, PrimitiveShape shape, const Matrix4x4& model, const Material& mat) {
        const PrimitiveMesh& mesh = PrimitiveMesh::Get(shape);
        Vector3 centre{model.m[3][0], model.m[3][1], model.m[3][2]};
        float radius = mesh.boundingRadius * MaxScale(model);
        bool seen = frustum.Sees(centre, radius);
        if (!seen && !(shadow && r.castShadows)) return;
        if (seen && r.receiveShadows) {
            float halfY = 0;
            for (int c = 0; c < 3; ++c)
                halfY += Mathf::Abs(model.m[c][1]) * mesh.halfExtents[c];
            lowestReceiver = Mathf::Min(lowestReceiver, centre.y - halfY);
        }
        s.candidates.push_back({&r, shape, model, &mat, centre, radius, seen, false});
    };
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (r->IsDestroying() || !cam.cullingMask.Contains(r->sceneObject().layer())) continue;
        Matrix4x4 world = r->transform().localToWorldMatrix();
        add(*r, r->shape, world, r->MaterialForSlot(0));
        for (const auto& part : r->parts)
            add(*r, part.shape, world * Matrix4x4::TRS(part.position, part.rotation, part.scale),
                r->MaterialForSlot(part.slot));
    }
    if (shadow) s.shadowReach.Reset(*shadow, kShadowReachPadTexels);
    for (auto& c : s.candidates) {
        bool& casts = c.casts;
        if (shadow && c.renderer->castShadows && lowestReceiver < Mathf::Infinity &&
            shadow->MayCastInto(c.centre, c.radius)) {
            // A shadow travels along the light until it meets the lowest surface in view.
            float reach = lightDir.y < -0.05f
                              ? Mathf::Max(0.0f, c.centre.y + c.radius - lowestReceiver) / -lightDir.y
                              : ShadowMap::CasterReach;
            casts = ShadowMayReach(*slice, c.centre, c.radius, lightDir,
                                   Mathf::Min(reach, ShadowMap::CasterReach));
        }
        if (!casts) continue;
        s.casters.push_back(
            {KeyOf(c.shape, 0), 0, MakeInstance(c.model, *c.material, c.renderer->receiveShadows)});
        s.shadowReach.AddCaster(c.centre, c.radius);
    }
    for (const auto& c : s.candidates) {
        if (!c.seen) continue;
        const Material& mat = *c.material;
        MeshInstance instance = MakeInstance(c.model, mat, c.renderer->receiveShadows);
        unsigned texture = mat.texture.empty() ? TextureCache::White() : TextureCache::Get(mat.texture);
        float distance = Vector3::Distance(eye, c.centre);
        // Small on screen: the coarse mesh looks the same and costs a quarter of the triangles.
        const bool round = c.shape != PrimitiveShape::Box && c.shape != PrimitiveShape::Plane;
        const bool coarse =
            round && pixels.Radius(c.centre, c.radius, cam.nearClipPlane) < kCoarseBelowPixels;
        // Lit at every pixel without looking: beyond the shadows' fade, or where no caster's shadow
        // in the map can fall. The pixels come out the same, and the lookup is a large part of them.
        const bool unshadowed = !shadow || mat.unlit || !c.renderer->receiveShadows ||
                                distance - c.radius >= shadowDistance ||
                                !s.shadowReach.MayShade(c.centre, c.radius);
        (mat.IsTransparent() ? s.transparent : s.opaque)
            .push_back({KeyOf(c.shape, texture, coarse, unshadowed), distance, instance});
    }
    // Opaque: grouped by mesh and texture, near to far inside a group so hidden pixels are skipped.
    auto byKeyThenNear = [](const Pending& a, const Pending& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    };
    std::sort(s.casters.begin(), s.casters.end(),
              [](const Pending& a, const Pending& b) { return a.key < b.key; });
    std::sort(s.opaque.begin(), s.opaque.end(), byKeyThenNear);
    std::stable_sort(s.transparent.begin(), s.transparent.end(),
                     [](const Pending& a, const Pending& b) { return a.distance > b.distance; });
}

void CollectBillboards(const Camera& cam) {
    auto& s = S();
    s.quads.clear();
    Vector3 eye = cam.transform().position(), forward = cam.transform().forward();
    Vector3 right = cam.transform().right(), up = cam.transform().up();
    // Whole effects back to front; the dots inside one effect are soft enough not to need sorting.
    struct Source {
        float distance;
        const Component* c;
    };
    std::vector<Source> sources;
    for (const ParticleSystem* p : ParticleSystem::All())
        if (!p->IsDestroying() && p->particleCount() > 0 &&
            cam.cullingMask.Contains(p->sceneObject().layer()))
            sources.push_back({Vector3::Distance(eye, p->transform().position()), p});
    for (const LineRenderer* l : LineRenderer::All())
        if (!l->IsDestroying() && l->positionCount() > 0 &&
            cam.cullingMask.Contains(l->sceneObject().layer()))
            sources.push_back({Vector3::Distance(eye, l->transform().position()), l});
    std::stable_sort(sources.begin(), sources.end(),
                     [](const Source& a, const Source& b) { return a.distance > b.distance; });
    for (const auto& src : sources) {
        if (auto p = dynamic_cast<const ParticleSystem*>(src.c))
            p->BuildBillboards(right, up, s.quads);
        else if (auto l = dynamic_cast<const LineRenderer*>(src.c))
            l->BuildBillboards(eye, forward, cam.orthographic, right, up, s.quads);
    }
}

/// True when the map already holds this box and these casters (by shape and place): it is kept.
bool ShadowUnchanged(const ShadowView& shadow) {
    auto& s = S();
    auto& state = s.shadowState;
    state.clear();
    state.insert(state.end(), shadow.viewProjection.Data(), shadow.viewProjection.Data() + 16);
    for (const auto& c : s.casters) {
        state.push_back(static_cast<float>(c.key >> 32));
        state.insert(state.end(), std::begin(c.instance.model), std::end(c.instance.model));
    }
    return s.shadowContent.Holds(state);
}

/// Draws what `cam` sees; `warmOnly` keeps it to one pixel of the screen, which the interface covers.
void DrawCamera(Camera& cam, bool warmOnly) {
    auto& s = S();
    const int w = Screen::width(), h = Screen::height();
    const RenderSettings& rs = RenderSettings::Active();
    Light* light = Light::Active();
    Matrix4x4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Frustum frustum = FrustumOf(viewProjection);
    Vector3 eye = cam.transform().position();

    // The sun's view of a slice of this camera's view.
    ShadowView shadow;
    bool shadows = light && light->shadows && light->shadowStrength > 0 && light->intensity > 0;
    float shadowDistance = 0;
    if (shadows) {
        int resolution = ShadowMap::ResolutionFor(light->shadowResolution, s.softwareRasteriser);
        if (s.shadowMap.resolution() != resolution) s.shadowContent.Forget();
        if (s.shadowMap.resolution() != resolution && !s.shadowMap.Create(resolution)) {
            Log::Errorf("The shadow map of {} texels cannot be made: shadows are off", resolution);
            light->shadows = false;
            shadows = false;
        }
    }
    if (shadows) {
        shadowDistance =
            Mathf::Max(cam.nearClipPlane + 1.0f, Mathf::Min(cam.farClipPlane, light->shadowDistance));
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i)
            corners[static_cast<size_t>(i)] =
                cam.ViewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                                          (i & 4) ? shadowDistance : cam.nearClipPlane});
        shadow = ShadowMap::Fit(corners, light->transform().forward(), s.shadowMap.resolution());
    }
    Frustum slice = frustum;
    if (shadows) {
        Matrix4x4 sliceProjection =
            cam.orthographic
                ? Matrix4x4::Ortho(-cam.orthographicSize * cam.aspect(), cam.orthographicSize * cam.aspect(),
                                   -cam.orthographicSize, cam.orthographicSize, cam.nearClipPlane,
                                   shadowDistance)
                : Matrix4x4::Perspective(cam.fieldOfView, cam.aspect(), cam.nearClipPlane, shadowDistance);
        slice = FrustumOf(sliceProjection * cam.worldToCameraMatrix());
    }
    Collect(cam, frustum, shadows ? &shadow : nullptr, &slice,
            light ? light->transform().forward() : Vector3::down(), shadowDistance);

    s.upload.clear();
    GroupInto(s.casters, s.casterGroups, true);
    GroupInto(s.opaque, s.opaqueGroups, true);
    GroupInto(s.transparent, s.transparentGroups, false);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // The buffer keeps its size and grows by doubling: new storage every frame costs a software
    // rasteriser fresh pages (an allocation and page faults) each time.
    // A second camera in the frame takes new storage: rewriting what the first one's draws still
    // read would wait for them.
    const size_t bytes = s.upload.size() * sizeof(MeshInstance);
    if (bytes > s.instanceBytes || s.instancesWritten) {
        s.instanceBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceBytes), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.upload.data());
    s.instancesWritten = true;
    s.stats.shadowCasters += static_cast<int>(s.casters.size());
    s.stats.meshesDrawn += static_cast<int>(s.opaque.size() + s.transparent.size());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (shadows && DepthReady() && !ShadowUnchanged(shadow)) {
        s.shadowMap.Begin();
        s.depth.Use();
        SetMatrix(s.depthViewProjection, shadow.viewProjection);
        glDisable(GL_CULL_FACE); // thin and open shapes (planes, rings) throw shadows from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        if (!s.casterGroups.empty()) DrawGroups(s.casterGroups, false, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    glViewport(0, 0, w, h);
    if (warmOnly) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    switch (cam.clearFlags) {
    case CameraClearFlags::Sky:
    case CameraClearFlags::SolidColor: {
        Color c = cam.clearFlags == CameraClearFlags::Sky ? rs.skyHorizonColor : cam.clearColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // Lit meshes: the same light, shadow and fog for both program variants.
    Matrix4x4 bias = Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    Vector3 toLight = light ? -light->transform().forward() : Vector3::up();
    Color lc = light ? ColorSpace::ToLinear(light->color) * light->intensity : Color::black();
    // Handed to each variant when this pass first draws with it.
    ++s.pass;
    LitValues& lit = s.lit;
    lit.viewProjection = viewProjection;
    // Texture coordinates of the shadow map are the light's clip space moved into 0..1.
    lit.shadowMatrix = bias * shadow.viewProjection;
    lit.toLight = toLight;
    lit.shadowNormalOffset = shadows ? shadow.texelWorldSize * 1.5f : 0.0f;
    lit.lightColor = lc;
    lit.shadowParams = {shadows ? 1.0f : 0.0f, shadows ? Mathf::Clamp01(light->shadowStrength) : 0.0f,
                        1.0f / static_cast<float>(Mathf::Max(1, s.shadowMap.resolution())),
                        shadowDistance * 0.8f};
    lit.shadowDistance = shadowDistance;
    lit.ambient = ColorSpace::ToLinear(rs.ambientColor);
    lit.cameraPosition = eye;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowMap.texture());
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise as seen by our left-handed cameras
    DrawGroups(s.opaqueGroups, true);

    if (cam.clearFlags == CameraClearFlags::Sky && SkyReady()) {
        s.sky.Use();
        SetMatrix(s.skyInverse, viewProjection.Inverse());
        SetColor3(s.skyTop, ColorSpace::ToLinear(rs.skyTopColor));
        SetColor3(s.skyHorizon, ColorSpace::ToLinear(rs.skyHorizonColor));
        SetColor3(s.skyBottom, ColorSpace::ToLinear(rs.skyBottomColor));
        Color fc = ColorSpace::ToLinear(rs.fogColor);
        glUniform4f(s.skyFogColor, fc.r, fc.g, fc.b, rs.fog ? 1.0f : 0.0f);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // The screen triangle winds the other way round from the meshes: culling would drop it.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++s.stats.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LESS);
    }

    // See-through things last, far to near, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!s.transparentGroups.empty()) DrawGroups(s.transparentGroups, true);
    CollectBillboards(cam);
    if (!s.quads.empty() && BillboardReady()) {
        s.billboard.Use();
        SetMatrix(s.billboardViewProjection, viewProjection);
        SetVector(s.billboardCamera, eye);
        SetFog(s.billboardFogColor, s.billboardFogParams, rs);
        glDisable(GL_CULL_FACE);
        s.billboards.Draw(s.quads);
        ++s.stats.drawCalls;
        s.stats.billboards += static_cast<int>(s.quads.size() / 4);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void LeaveStateForInterface() {
    auto& s = S();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !s.reportedGlError) {
        s.reportedGlError = true; // once: a broken driver would otherwise fill the log every frame
        Log::Errorf("OpenGL reported error 0x{:04x} while drawing the scene", e);
    }
}

/// How a frame the interface covers whole draws its scene.
enum class Hidden { No, Skip, WarmOnly };

/// Cameras in drawing order, each with its notifications; draws them when `draw` is set.
void RunCameras(bool draw, Hidden hidden = Hidden::No) {
    std::vector<std::pair<float, Ref<Camera>>> cameras;
    for (Camera* c : Camera::allCameras())
        if (!c->IsDestroying()) cameras.emplace_back(c->depth, Ref<Camera>(c));
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, ref] : cameras) {
        // Earlier cameras' notifications may have disabled or destroyed this one.
        if (!ref || !ref->IsActiveAndEnabled()) continue;
        ref->NotifyBeforeDraw();
        if (draw && ref && ref->IsActiveAndEnabled()) {
            if (hidden == Hidden::Skip) {
                // The default settings are made when first asked for, and take the next object id
                // (ids seed effects): asked for at the same moment whether drawn or not.
                (void)RenderSettings::Active();
            } else {
                DrawCamera(*ref, hidden == Hidden::WarmOnly);
                ++S().stats.cameras;
            }
        }
        if (ref) ref->NotifyAfterDraw();
    }
}

} // namespace

void Renderer::NotifyCamerasHeadless() {
    if (!RunState::Get().rendering) RunCameras(false);
}

bool Renderer::Initialize(bool softwareRasteriser) {
    auto& s = S();
    if (s.initialized) return true;
#ifdef __EMSCRIPTEN__
    // The page only ever creates a WebGL2 context, which is OpenGL ES 3.0.
    const bool desktop = false;
    const int version = 30;
#else
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
#endif
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        Log::Errorf("The renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context offers {} {}.{}",
                    desktop ? "OpenGL" : "OpenGL ES", version / 10, version % 10);
        return false;
    }
    s.dialect = desktop ? GlslDialect::Desktop330 : GlslDialect::Es300;
    s.softwareRasteriser = softwareRasteriser;
    // A software rasteriser takes one shadow comparison per pixel on a smaller map (see ShadowMap).
    const auto& mesh = softwareRasteriser ? ShaderSources::MeshOneShadowTap() : ShaderSources::Mesh();
    const auto& textured =
        softwareRasteriser ? ShaderSources::TexturedMeshOneShadowTap() : ShaderSources::TexturedMesh();
    s.meshSources = {&mesh,
                     &textured,
                     &ShaderSources::UnshadowedMesh(),
                     &ShaderSources::UnshadowedTexturedMesh(),
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};
    // Variants 4-7, a software rasteriser's only: the same for linear fog or none, without the
    // exponential fogs' code, which it would run at every pixel (a graphics card skips it).
    if (softwareRasteriser)
        for (size_t v = 0; v < 4; ++v)
            s.meshSources[v + 4] = std::array{&ShaderSources::LinearFogMeshOneShadowTap(),
                                              &ShaderSources::LinearFogTexturedMeshOneShadowTap(),
                                              &ShaderSources::LinearFogUnshadowedMesh(),
                                              &ShaderSources::LinearFogUnshadowedTexturedMesh()}[v];
    s.meshFailed = {};
    s.depthFailed = s.skyFailed = s.billboardFailed = false;
    // The plain lit mesh now, so a context that cannot draw meshes says so at start (on a software
    // rasteriser the linear-fog one, which the scenes mostly use).
    if (!BuildMesh(softwareRasteriser ? 4 : 0)) {
        Shutdown();
        return false;
    }

    for (int i = 0; i < PrimitiveShapeCount; ++i) {
        s.meshes[static_cast<size_t>(i)].Create(PrimitiveMesh::Get(static_cast<PrimitiveShape>(i)));
        s.coarseMeshes[static_cast<size_t>(i)].Create(
            PrimitiveMesh::GetCoarse(static_cast<PrimitiveShape>(i)));
    }
    glGenBuffers(1, &s.instanceBuffer);
    glGenVertexArrays(1, &s.emptyVao);
    s.billboards.Create();
    // A small map until a light asks for its own size, so the sampler always has a depth texture.
    s.shadowContent.Forget();
    if (!s.shadowMap.Create(256)) {
        Log::Error("Renderer: the driver cannot make a depth texture for shadows");
        Shutdown();
        return false;
    }
    s.initialized = true;
    s.drewFrame = false;
    s.reportedGlError = false;
    LeaveStateForInterface();
    return true;
}

void Renderer::Shutdown() {
    auto& s = S();
    for (auto& p : s.mesh)
        p.Destroy();
    s.depth.Destroy();
    s.sky.Destroy();
    s.billboard.Destroy();
    for (auto& m : s.meshes)
        m.Destroy();
    for (auto& m : s.coarseMeshes)
        m.Destroy();
    if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    s.instanceBuffer = s.emptyVao = 0;
    s.instanceBytes = 0;
    s.billboards.Destroy();
    s.shadowMap.Destroy();
    s.shadowContent.Forget();
    TextureCache::Clear();
    s.initialized = false;
}

bool Renderer::IsInitialized() {
    return S().initialized;
}

GlslDialect Renderer::dialect() {
    return S().dialect;
}

const Renderer::Stats& Renderer::stats() {
    return S().stats;
}

void Renderer::DrawFrame(bool hiddenByInterface) {
    auto& s = S();
    s.stats = {};
    if (!s.initialized) {
        RunCameras(false);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    s.instancesWritten = false;
    // Under a covering interface the first frame draws no scene, so the window shows sooner; later
    // ones draw it into a single pixel: each program the scene uses is compiled by the driver then,
    // not all at once in the frame that uncovers it (a loading screen hides a level's first frames).
    RunCameras(true, !hiddenByInterface ? Hidden::No : s.drewFrame ? Hidden::WarmOnly : Hidden::Skip);
    s.drewFrame = true;
    LeaveStateForInterface();
    // A software rasteriser starts filling the scene on its own threads now, while this one builds
    // and sends the interface, instead of doing all of it at the swap.
    if (s.softwareRasteriser) glFlush();
}

ModuleState Renderer::NewState() {
    return MakeModuleState<RendererState>();
}

} // namespace engine
