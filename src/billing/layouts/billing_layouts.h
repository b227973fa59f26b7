#pragma once
// The three layouts of the billing-by-agent report, built for the report
// engine and bound to their pipelines by name:
//   RB_Relatorio  analytic with client break: ppBDEPipeline1 (billing rows
//                 with the client column), titles subreport ppSubReport1 on
//                 ppBDEPipeline3;
//   ppReport1     analytic without client break: ppBDEPipeline2;
//   ppReport2     synthetic titles: ppBDEPipeline4.
// Every page header prints the company row of ppBDEPipeline5. The pipelines
// are not owned and must outlive the layout.
//
// Captions filled at run time (period ppLabel47/ppLabel40, user labels
// ppNomeUsuario*), the logo images ppImage1..3, the titles total
// ppVariable1 and the shading of ppShape26 are left to the report run.
#include "platform/report/engine/layout.h"

#include <memory>

namespace korva::billing {

inline constexpr const char *kPipelineRelatorio1 = "ppBDEPipeline1";
inline constexpr const char *kPipelineRelatorio2 = "ppBDEPipeline2";
inline constexpr const char *kPipelineVencimentos = "ppBDEPipeline3";
inline constexpr const char *kPipelineTitulo = "ppBDEPipeline4";
inline constexpr const char *kPipelineEmpresa = "ppBDEPipeline5";

std::unique_ptr<report::Report> createRB_Relatorio(report::Pipeline &relatorio,
                                                   report::Pipeline &vencimentos,
                                                   report::Pipeline &empresa);
std::unique_ptr<report::Report> createPpReport1(report::Pipeline &relatorio,
                                                report::Pipeline &empresa);
std::unique_ptr<report::Report> createPpReport2(report::Pipeline &titulo,
                                                report::Pipeline &empresa);

}  // namespace korva::billing
