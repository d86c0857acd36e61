/*
 * Holds the one ConsoleServices table, created on first call and shared.
 */
#include "render/ConsoleServices.h"

ConsoleServices& TheConsoleServices() {
    static ConsoleServices services;
    return services;
}
