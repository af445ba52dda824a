*SCE_EXPORT 1.0
startFlag = (-800.0000;-100.0000;0.0000)
startVector = (1.0000;0.0000;0.0000)
destinationFlag = (800.0000;100.0000;0.0000)
destinationVector = (-1.0000;0.0000;0.0000)
*ZONE "Zone_West" ZONE_POSITIVE
	location = (-800.0000;0.0000;0.0000)
	radius = 400.0000
	clockwise = 1
	numVertices = 4
		(-300.0000;-300.0000;0.0000)
		(300.0000;-300.0000;0.0000)
		(300.0000;300.0000;0.0000)
		(-300.0000;300.0000;0.0000)
*ZONE "Zone_East" ZONE_POSITIVE
	location = (800.0000;0.0000;0.0000)
	radius = 400.0000
	clockwise = 0
	numVertices = 4
		(-300.0000;-300.0000;0.0000)
		(300.0000;-300.0000;0.0000)
		(300.0000;300.0000;0.0000)
		(-300.0000;300.0000;0.0000)
*ZONE "Rock_West" ZONE_NEGATIVE
	parent = "Zone_West"
	geoType = *CYLINDER
	location = (-700.0000;100.0000;0.0000)
	radius = 60.0000
*PATH "Path_WestEast" PATH_STANDARD
	fromZone = "Zone_West"
	toZone = "Zone_East"
	numVertices = 4
		(-500.0000;0.0000;0.0000) radius = 80.0000 weight = 1.0000
		(-150.0000;50.0000;0.0000) radius = 60.0000 weight = 1.0000
		(150.0000;-50.0000;0.0000) radius = 60.0000 weight = 1.0000
		(500.0000;0.0000;0.0000) radius = 80.0000 weight = 1.0000
*PATH "Preferred_Bridge" PATH_PREFERRED
	fromZone = "Zone_West"
	numVertices = 3
		(-400.0000;0.0000;0.0000) radius = 40.0000 weight = 1.0000
		(0.0000;0.0000;0.0000) radius = 40.0000 weight = 1.0000
		(400.0000;0.0000;0.0000) radius = 40.0000 weight = 1.0000
