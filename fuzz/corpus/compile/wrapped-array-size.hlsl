1float4 k[6666666666666666666*66666666666<2<oat2 uv : TEXCOORD0) : COLOR { return tex Pick(floatti6v666668]-=stz ..0);
}
