<?php
// Both spellings are required by generated code; one file holds the classes.
require_once __DIR__ . '/Common.php';
