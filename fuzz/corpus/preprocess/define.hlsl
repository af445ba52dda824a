#define F(a, b) a##b + #a
#if defined(FUZZ) && FUZZ * 2 == 2
float4 F(x, y);
#elif 1 / 0
#endif
