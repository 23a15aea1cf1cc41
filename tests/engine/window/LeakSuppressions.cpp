// SDL keeps a little memory for the life of the process; the sanitizer build's leak checker
// is told to ignore what is allocated from inside SDL, so only leaks of our own code fail
// these tests. (The graphics libraries SDL loads are kept loaded, see SdlEnvironment.h, so
// what they keep stays reachable.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }
