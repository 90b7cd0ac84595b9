// The backend's GLSL ES 3.00 programs: meshes (lit or not, with the scene's fog), coloured
// effect triangles (lines and particles, fogged too) and textured quads (interface widgets,
// texts in the interface and in the world). Attribute locations are fixed here and used by the
// passes that feed them.
#pragma once

namespace sky::platform::shaders {

// Per vertex 0..2, per instance 3..8 (the model matrix takes four locations).
inline constexpr unsigned MeshPosition = 0;
inline constexpr unsigned MeshNormal = 1;
inline constexpr unsigned MeshHeight = 2;
inline constexpr unsigned InstanceModel = 3;
inline constexpr unsigned InstanceColor = 7;
inline constexpr unsigned InstanceBottomColor = 8;

inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aHeight;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iBottomColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Normals go through the inverse transpose, so squashed boxes still light correctly.
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    // Solid colours send the same colour twice; gradients blend bottom to top.
    vColor = mix(iBottomColor, iColor, aHeight);
    gl_Position = uViewProjection * world;
}
)";

// Lambert shading from one directional light over an ambient term, then exponential-squared
// fog by distance from the camera (density 0 turns it off).
inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform bool uLit;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 color = vColor.rgb;
    if (uLit) {
        float facing = max(dot(normalize(vNormal), uTowardsLight), 0.0);
        color *= uAmbientColor + uLightColor * facing;
    }
    float fogged = uFogDensity * length(vWorld - uCameraPosition);
    color = mix(uFogColor, color, exp(-fogged * fogged));
    fragColor = vec4(color, vColor.a);
}
)";

inline constexpr unsigned EffectPosition = 0;
inline constexpr unsigned EffectColor = 1;

inline constexpr const char* EffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* EffectFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float fogged = uFogDensity * length(vWorld - uCameraPosition);
    fragColor = vec4(mix(uFogColor, vColor.rgb, exp(-fogged * fogged)), vColor.a);
}
)";

inline constexpr unsigned QuadPosition = 0;
inline constexpr unsigned QuadTexCoord = 1;

// Positions are interface pixels or a world text's local units; uTransform takes them to clip
// space either way.
inline constexpr const char* QuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
uniform mat4 uTransform;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * uTint;
}
)";

} // namespace sky::platform::shaders
