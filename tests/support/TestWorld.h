// Placeholder until the world exists.
#pragma once
