<?php
require_once __DIR__ . '/utils.php';
