// A program that does nothing: one layer's library is linked into it whole,
// with only the layers below it, so that a call upward cannot resolve.
int main() { return 0; }
