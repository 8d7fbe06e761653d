// A library without resources that depends on the one with resources.
extern "C" int SampleAnswer();

extern "C" int PlainAnswer() { return SampleAnswer() + 1; }
