texture tex; sampler2D s = sampler_state { Texture = <tex>; MinFilter = Linear; };
float4 tint < string UIName = "Tint"; > = {1, 1, 1, 1};
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv) * tint; }
technique T { pass P { PixelShader = compile ps_3_0 main(); AlphaBlendEnable = true; } }
