// The program's entry point: everything else lives in the user-interface library.
#include "app/VytApp.h"

int main(int argc, char** argv)
{
    return RunVytApp(argc, argv);
}
