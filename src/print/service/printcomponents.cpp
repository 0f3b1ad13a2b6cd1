/*
 * An id match wins over a job-type match, and a null entry counts as no match.
 */
#include "print/service/printcomponents.h"

#include "print/document/printrecords.h"

IPrintTemplate *PrintComponents::templateFor(const PrintJob &job) const
{
    if (IPrintTemplate *byId = templatesById.value(job.templateId))
        return byId;
    return templatesByJobType.value(job.jobType);
}
