1float4 k[8];
static const int N = 3;
float Pick(float x) { if (x > 1) return 10; return 20; }
float4 main(float4 p : POSITION, float4 t : TEXCOORD0) : POSITION
{
 float4 s = 0;
 for (int i = 0; i < N; i++) s += k[i] * t.x;
 s.y = Pick(p.x) + dot(p.xyz, t.xyz);
 s.z = k[(int)t.y + 1].z;
 return lerp(s, normalize(p), saturate(t.w)) + sin(p.x) + pow(abs(t.z), 2.5);
}
