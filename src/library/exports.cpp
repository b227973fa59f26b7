// Exported entry points of the plug-in (DBSync, Ex_F_RFaturamentoAgente,
// LibExit) and its load-time set-up. The host boundary lands here.
