<?php
// Business helpers the admin controllers load.
require_once __DIR__ . '/Common.php';

class HChange
{
    // The first $count image paths of a comma-separated list.
    public static function GetContentImage($imagePaths, $count)
    {
        $paths = array_filter(explode(',', (string)$imagePaths), 'strlen');
        return implode(',', array_slice($paths, 0, max(0, (int)$count)));
    }
}
