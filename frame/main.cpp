// The main block of tavrino. The interpreter's start-up is not built yet.
int main() { return 0; }
