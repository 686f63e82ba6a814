// Linked like the program with every library kept, so that its NEEDED entries name each library the
// program may load, whatever the program's own code happens to call.
int main() { return 0; }
