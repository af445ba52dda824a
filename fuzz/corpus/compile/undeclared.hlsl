float4 a; float4 main() : POSITION { return undeclared + a; }
