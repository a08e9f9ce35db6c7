#pragma once

// Writing and reading back a CargaIntegracao with every member set, through the SOAP runtime, against
// a hand-written QXmlStreamWriter/Reader loop over the same elements (the floor). Runs alternate;
// returns the medians in microseconds.
struct SerializationFigures
{
    int members = 0;
    double runtimeMicros = 0;
    double floorMicros = 0;
};

SerializationFigures measureSerialization(int runs);
