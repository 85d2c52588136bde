#version 440
// The lock's background read at the corners of a coarse grid and interpolated across each cell: it
// is the wallpaper under a wide blur and a dim, as smooth as the wallpaper's own grid.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec3 colour;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    colour = textureLod(source, qt_MultiTexCoord0, 0.0).rgb;
    gl_Position = qt_Matrix * qt_Vertex;
}
