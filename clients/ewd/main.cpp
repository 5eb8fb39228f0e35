#include "platform/ui/placeholder.h"

int main(int argc, char** argv)
{
    return ui::runPlaceholder(argc, argv, "ewd-display");
}
