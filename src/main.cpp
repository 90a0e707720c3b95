// Tracewellplus: fill in paper forms by overprinting.
#include "app/Application.h"

int main(int argc, char** argv)
{
    return tw::app::runApplication(argc, argv);
}
