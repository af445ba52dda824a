#define N 2
static const int K = N * 2; bool on : register(b1); int count; float4 c[K];
float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float4 r = 0; [unroll] for (int i = 0; i < K; ++i) { if (on) r += c[i]; else r -= (float)count; }
  return r;
}
