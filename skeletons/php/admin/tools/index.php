<?php
// The admin post handler is generated here as post.php.
http_response_code(404);
