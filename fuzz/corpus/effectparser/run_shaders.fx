2float4 c;
float4 ps() : COLOR { return c; }
float4 vs(float4 p : POSITION) : POSITION { return p; }
technique T { pass P { VertexShader = compile vs_2_0 vs(); PixelShader = compile ps_3_0 ps(); } }
