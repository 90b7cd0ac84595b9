// The backend's GLSL ES 3.00 programs: meshes (lit or not), coloured effect triangles (lines and
// particles) and textured or solid quads (interface widgets, texts in the interface and in the
// world). The 3D programs are built with and without FOG defined (SceneProgram), the mesh program
// also with SHADOW (and with SUNLIT, for receivers no shadow reaches), and the sun's depth pass
// has its own. Attribute locations are fixed here and used by the passes that feed them.
#pragma once

namespace sky::platform::shaders {

// The define that turns a 3D program's fog on.
inline constexpr const char* FogDefine = "#define FOG\n";
// The define that makes the mesh program read the sun's shadow map (lit batches only).
inline constexpr const char* ShadowDefine = "#define SHADOW\n";
// With SHADOW: the same sums for a receiver no shadow can reach, the map's answer taken as
// "lit" without reading it, so it shades exactly as a lit lookup would.
inline constexpr const char* SunlitDefine = "#define SHADOW\n#define SUNLIT\n";

// Per vertex 0..2, per instance 3..8 (the model matrix takes four locations).
inline constexpr unsigned MeshPosition = 0;
inline constexpr unsigned MeshNormal = 1;
inline constexpr unsigned MeshHeight = 2;
inline constexpr unsigned InstanceModel = 3;
inline constexpr unsigned InstanceColor = 7;
inline constexpr unsigned InstanceBottomColor = 8;

// Lambert shading from one directional light over an ambient term, worked out per vertex: exact
// on the flat faces of boxes and planes, smooth enough on the round shapes at their tessellation,
// and nothing per pixel (on a software rasteriser the per-pixel version cost most of the frame).
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aHeight;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iBottomColor;
uniform mat4 uViewProjection;
uniform bool uLit;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
out vec4 vColor;
#ifdef FOG
uniform vec3 uCameraPosition;
out vec3 vFromCamera;
#endif
#ifdef SHADOW
// World to the shadow map's texture coordinates and depth.
uniform mat4 uShadowMatrix;
// World units a receiver is pushed along its normal before it looks itself up: about a texel
// and a half, so that a surface never shadows itself.
uniform float uShadowNormalOffset;
out vec3 vShadowCoord;
// The sun's share of the colour, which the shadow takes away; vColor keeps the ambient share.
out vec3 vSun;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // Solid colours send the same colour twice; gradients blend bottom to top.
    vec4 color = mix(iBottomColor, iColor, aHeight);
    // Normals go through the inverse transpose, so squashed boxes still light correctly.
    vec3 normal = normalize(transpose(inverse(mat3(iModel))) * aNormal);
#ifdef SHADOW
    // Only lit batches draw with the shadowed program.
    vSun = color.rgb * uLightColor * max(dot(normal, uTowardsLight), 0.0);
    color.rgb *= uAmbientColor;
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
#else
    if (uLit) {
        color.rgb *= uAmbientColor + uLightColor * max(dot(normal, uTowardsLight), 0.0);
    }
#endif
    vColor = color;
#ifdef FOG
    vFromCamera = world.xyz - uCameraPosition;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The sun's depth pass: where casters are seen from the light, nothing else.
inline constexpr const char* ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uWorldToLight;
void main() {
    gl_Position = uWorldToLight * (iModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* ShadowFragment = R"(
precision mediump float;
void main() {
}
)";

inline constexpr unsigned EffectPosition = 0;
inline constexpr unsigned EffectColor = 1;

inline constexpr const char* EffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
#ifdef FOG
uniform vec3 uCameraPosition;
out vec3 vFromCamera;
#endif
void main() {
    vColor = aColor;
#ifdef FOG
    vFromCamera = aPosition - uCameraPosition;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour the vertices worked out, with exponential-squared fog by distance from the camera
// when FOG is defined. The offset from the camera is interpolated rather than the distance: it is
// linear across a triangle, so a big ground plane fogs exactly as if each pixel were computed on
// its own.
inline constexpr const char* SceneFragment = R"(
precision highp float;
in vec4 vColor;
#ifdef FOG
in vec3 vFromCamera;
uniform vec3 uFogColor;
// exp(-(density * distance)^2) needs the density squared and no square root.
uniform float uFogDensitySquared;
#endif
#if defined(SHADOW) && !defined(SUNLIT)
in vec3 vShadowCoord;
// Compared in hardware with linear filtering: one lookup is a 2x2 filtered test.
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef SHADOW
in vec3 vSun;
#endif
out vec4 fragColor;
void main() {
#ifdef SUNLIT
    vec4 lit = vec4(vColor.rgb + vSun, vColor.a);
#elif defined(SHADOW)
    vec4 lit = vec4(vColor.rgb + vSun * texture(uShadowMap, vShadowCoord), vColor.a);
#else
    vec4 lit = vColor;
#endif
#ifdef FOG
    float fogged = uFogDensitySquared * dot(vFromCamera, vFromCamera);
    fragColor = vec4(mix(uFogColor, lit.rgb, exp(-fogged)), lit.a);
#else
    fragColor = lit;
#endif
}
)";

inline constexpr unsigned QuadPosition = 0;
inline constexpr unsigned QuadTexCoord = 1;

// Positions are interface pixels or a world text's local units; uTransform takes them to clip
// space either way.
inline constexpr const char* QuadVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
uniform mat4 uTransform;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* QuadFragment = R"(
precision mediump float;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * uTint;
}
)";

// Plain rectangles: the tint alone, no texture to sample per pixel.
inline constexpr const char* SolidQuadFragment = R"(
precision mediump float;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = uTint;
}
)";

} // namespace sky::platform::shaders
