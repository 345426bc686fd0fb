#pragma once

// Frames for the one-pass JSON check, kept out of the test's source so that moc does not have
// to read their raw strings.
inline const char *const kJsonCases[] = {
    R"({})", R"( { "a" : [1, -2.5e+3, true, false, null, {"b": "c"}] } )", R"({"type":"x","payload":{}})",
    R"({"s":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})", R"({"n":0})", R"({"n":-0.0e0})", R"([1,2])", R"("text")",
    R"(42)", R"(true)", R"(null)", "{\"a\":\"\xd0\xb8\"}",
    // Numbers at the edges of a double's range.
    R"({"n":1.7976931348623157e308})", R"({"n":-1e308})", R"({"n":4.9e-324})", R"({"n":1e-320})",
    R"({"n":0e400})", R"({"n":-0.0e-999})",
};

// Grammatical, but out of a double's range: a strict reader refuses the whole text.
inline const char *const kOutOfRangeCases[] = {
    R"({"n":1e400})", R"({"n":-1E+400})", R"({"n":1e-400})", R"({"n":1.8e308})",
    R"({"type":"x","payload":{"deep":[{"n":2e999}]}})",
};

// Not JSON by its grammar, though QJsonDocument lets a few of them pass.
inline const char *const kNotJsonCases[] = {
    R"()", R"({)", R"({"a"})", R"({"a":})", R"({"a":1,})", R"({,})", R"({'a':1})", R"({"a":01})",
    R"({"a":1.})", R"({"a":.5})", R"({"a":1e})", R"({"a":+1})", R"({"a":tru})", R"({"a":"\x"})",
    R"({"a":"\u12G4"})", "{\"a\":\"tab\there\"}", R"({"a":1}{)", R"({"a":1} x)", R"([1,])", R"({"a":[}])",
    R"({"a":--1})", R"(nul)"
};

inline const char kFieldsCase[] = R"({"streamId":"g\u003a1","sequence":7,"baseSequence":3.0,"type":"x",)"
                                  R"("payload":{"k":[1,{"z":"}"}]},"serverTime":"2026","sequence":8,"extra":{}})";
inline const char kFieldsPayload[] = R"({"k":[1,{"z":"}"}]})";
