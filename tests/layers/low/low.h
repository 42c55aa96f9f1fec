// A file of the lower layer.
#pragma once
