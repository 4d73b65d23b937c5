// The image editor is not built yet; the program exits at once.
int main() { return 0; }
