
struct Falloff { float Near; float Far; };
struct Light { float4 Colour : DIFFUSE; float Range; float3 Offsets[2]; string Label; Falloff Ends; };
Light Lamp : LAMP;
float Fade = 1;
float4 MainVS(float4 p : POSITION) : POSITION { return p * Fade; }
technique T { pass P { VertexShader = compile vs_2_0 MainVS(); } }
