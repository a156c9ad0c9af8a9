<?php
// The admin folder's address opens the admin default page.
header('Location: default.php', TRUE, 302);
