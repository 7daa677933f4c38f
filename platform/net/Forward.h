/*
 * Lets other headers name the networking types without their full definitions.
 */
#pragma once

class UrlPolicy;
class WebRequest;
class WebRequests;
enum class WebMethod;
enum class WebResult;
