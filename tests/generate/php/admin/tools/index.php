<?php
// The admin pages' tools folder; the post handler is generated here.
