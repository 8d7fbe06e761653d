/*
 * Checks the program's two text tables and the translation module that works beside them. The long
 * name lists are compared with the live tables in both directions: a listed name must be found in
 * its own table and not in the other one, and equal sizes then rule out entries that nobody
 * listed. The pattern tests share one list of sample arguments, which also decides which texts may
 * hold a percent sign. The translation tests run in a temporary host folder, where the settings
 * and phrase files must be written before the module is first asked for, because a module once
 * made is kept until it is reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "Tarnwell/LanguagesDM.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace {

// Every application text that the program refers to by name.
constexpr std::string_view ApplicationTextNames[] = {
    "rrstrContractPay", "rstrAddresseeSubFldr", "rstrAll", "rstrAtFixedAddr", "rstrAutoPrint",
    "rstrBlAddress", "rstrBlRecordCount", "rstrBlTerminal", "rstrBlTotalRecord", "rstrCheckParams",
    "rstrCheckVer", "rstrClientGroups", "rstrClients", "rstrConfirmation", "rstrConsole",
    "rstrCostPostPrice", "rstrCouldNotSelectAll", "rstrDay", "rstrDiscountAmount",
    "rstrDiscountPercent", "rstrError", "rstrErrorOfFldrCreation", "rstrErrorOfLoading",
    "rstrExit", "rstrFldrNotExsts", "rstrFldrSaveReport", "rstrFldrSendReport",
    "rstrFormUnderNewName", "rstrInCopies", "rstrIncorrectSymbols", "rstrIncorrectSymbolsInTitle",
    "rstrIntoReport", "rstrJobsStackOfSending", "rstrLoading", "rstrMonth", "rstrNoDataOnReps",
    "rstrNoEMail", "rstrNoRecords", "rstrNotSaved", "rstrNothingToSend", "rstrNotification",
    "rstrNotificationsType", "rstrOperationEndDate", "rstrOperationStartDate",
    "rstrOverBufferFilter", "rstrOverdue", "rstrPeriod", "rstrPreviouslySelected", "rstrPrinter",
    "rstrPrivatePersonSmall", "rstrQuarter", "rstrReason", "rstrRefusedRepsCreation", "rstrReport",
    "rstrReports", "rstrReportsParams", "rstrReportsResult", "rstrRepsIsNotCreated",
    "rstrSaveUnderNewName", "rstrSavedReps", "rstrSearch", "rstrSelected", "rstrSendingEMail",
    "rstrServiceByContract", "rstrSumTurnoverWithDiscout", "rstrSumTurnoverWithoutDiscout",
    "rstrTarifDiscountAmount", "rstrTarifDiscountPercent", "rstrUnSelected", "rstrUnknownError",
    "rstrUseCurrentRecord", "rstrYar", "rstr_Fax", "rstr_SelectTable", "rstr_TotalProduce",
    "rstr_Until", "rstr_act_DataCounting", "rstr_act_DataLoading", "rstr_act_FldrSendChange",
    "rstr_act_SavingInFile", "rstr_act_SelectOfFldr", "rstr_addresse_subdir",
    "rstr_cnf_DelJobsNotDelReports", "rstr_cnf_DelJobsNotDelReports1",
    "rstr_cnf_DelPreparedReports", "rstr_cnf_FldrSendToChange", "rstr_cnf_SentPreparedReports",
    "rstr_fmt_AplService", "rstr_fmt_FileVer", "rstr_fmt_ProductVer", "rstr_fmt_Reason",
    "rstr_fmt_ToAddress", "rstr_fmtcnf_CreteFldr", "rstr_fmtmsg_EnableValueRange",
    "rstr_fmtmsg_ErrPeriod", "rstr_fmtmsg_ErrorText", "rstr_fmtmsg_FldrNotCrtd",
    "rstr_fmtmsg_FldrNotExsts", "rstr_fmtmsg_FldrNotExstsNotCrtd",
    "rstr_fmtmsg_ImpossibleDatasForFinding", "rstr_fmtmsg_IncorrectSortingField",
    "rstr_fmtmsg_IsNecessaryConsoleFileVer", "rstr_fmtmsg_JobsCountOfSending1",
    "rstr_fmtmsg_ReadDBRecords", "rstr_fmtmsg_ServiceIsNotFound", "rstr_msg_AbortByUser",
    "rstr_msg_ActionOnFixedAddress", "rstr_msg_CheckNameIsCorrect",
    "rstr_msg_FulfilServiceRewrite", "rstr_msg_ImpossibleDatasForSorting",
    "rstr_msg_IncorrectAccessMode", "rstr_msg_IncorrectAccessRights", "rstr_msg_Items",
    "rstr_msg_NoRecForReps", "rstr_msg_NoReportParams", "rstr_msg_NorFoundFunction",
    "rstr_msg_NorFoundProcedure", "rstr_msg_RecForRepsIsNotSel", "rstr_msg_RepsIsNotSel",
    "rstr_msg_SearchFieldIsNotSelected", "rstr_rep_not_reliaz", "rstr_stt_NotFound",
    "rstr_stt_PreparedForSending", "rstr_subdir_save_report", "rstr_subdir_sending_report",
    "rstr_to_Add", "rstr_to_Cancel", "rstr_to_Change", "rstr_to_Choice", "rstr_to_Clear",
    "rstr_to_Create", "rstr_to_DeSelectFldr", "rstr_to_DelJobs", "rstr_to_DelPreparedReports",
    "rstr_to_Delete", "rstr_to_Filter", "rstr_to_FirstRec", "rstr_to_FldrOpenCrtd",
    "rstr_to_InvertSelect", "rstr_to_LastRec", "rstr_to_Maximaze", "rstr_to_Minimize",
    "rstr_to_NextRec", "rstr_to_Open", "rstr_to_Prepare", "rstr_to_PriorRec",
    "rstr_to_RefreshData", "rstr_to_Save", "rstr_to_Search", "rstr_to_SelectAll",
    "rstr_to_SelectFldr", "rstr_to_Send", "rstr_to_Sort", "rstr_to_Unselect", "rstr_to_View",
};

// Every report text that the program refers to by name: the caption
// dictionary's sources, the legend lines, the period and issuer patterns.
constexpr std::string_view ReportTextNames[] = {
    "rrstDateAndReasonOfDismiss", "rrstDateOfCommiting", "rrstDateOfInstallation",
    "rrstDateOfReportIssue", "rrstDateOfReportReceipt", "rrstrAcc", "rrstrAccGoods",
    "rrstrAccShort", "rrstrAccordingToBank", "rrstrAccordingToCashDesk", "rrstrAccount",
    "rrstrAccountInvoice", "rrstrAccountant", "rrstrAccounts", "rrstrAcquirer", "rrstrAct",
    "rrstrActive", "rrstrActiveCardAmount", "rrstrActiveCards", "rrstrActivity",
    "rrstrAddBonusOnServiceOnCash", "rrstrAddBonuses", "rrstrAddOnCardInOC", "rrstrAddOnCards",
    "rrstrAddedOnCards", "rrstrAdditionalDiscountShort", "rrstrAddress", "rrstrAgent",
    "rrstrAgrPrice", "rrstrAll", "rrstrAllBonusesByCount", "rrstrAllCard", "rrstrAllCardBL",
    "rrstrAllCardStopted", "rrstrAllOilGoods", "rrstrAmountActiveCards", "rrstrAmountClient",
    "rrstrAmountLit", "rrstrAmountOnBalance", "rrstrAmountTrn", "rrstrAmountUnpaid",
    "rrstrAmountWithVAT", "rrstrAmountWithoutVAT", "rrstrAnd", "rrstrAnomaliesCode",
    "rrstrApplication", "rrstrArrearsSize", "rrstrAsCustomers", "rrstrAsSuppliers",
    "rrstrAssortment", "rrstrAtBeginningOfPeriod", "rrstrAtEndingOfPeriod", "rrstrAtOperatorsCard",
    "rrstrAtTerminalPrice", "rrstrAvgByCard", "rrstrAvgByServicing", "rrstrAvgFor2Months",
    "rrstrAvgServiceAmount", "rrstrAvgServiceCount", "rrstrAwayFromClients", "rrstrAwayFromPOS",
    "rrstrBIC", "rrstrBalance", "rrstrBalanceOfSrvLast", "rrstrBalancePlusMinusUpMoneyOn",
    "rrstrBalanceUpMoneyOn", "rrstrBank", "rrstrBankProps", "rrstrBegin",
    "rrstrBeginOfPeriodBalance", "rrstrBilling", "rrstrBinaryDataSize", "rrstrBlackList",
    "rrstrBlackWhiteList", "rrstrBlnc", "rrstrBlncAcrOnAccnt", "rrstrBlncAcrToAccnt",
    "rrstrBlncOnAccounts", "rrstrBlncOnCards", "rrstrBlncPurse", "rrstrBlocked",
    "rrstrBonusByPrincipal", "rrstrBonusCardTurnover", "rrstrBonusRemains",
    "rrstrBonusTurnoverTotal", "rrstrBonusTurnoverTotalReport", "rrstrBonusUpTo", "rrstrBonuse",
    "rrstrBonuses", "rrstrBuyer", "rrstrByEmitentRevise", "rrstrByProxy", "rrstrByQZT",
    "rrstrByReportSumWithVAT", "rrstrByStateOnDate", "rrstrByTariff", "rrstrCOuntOfTransaction",
    "rrstrCRCalcCurrency", "rrstrCRServiceCurrency", "rrstrCRUnit", "rrstrCalculationBetween",
    "rrstrCalculationBonus", "rrstrCancelBonusOnCnsSrvOnCash", "rrstrCancelServicingOnBonus",
    "rrstrCard", "rrstrCardActivity", "rrstrCardBonuses", "rrstrCardBonusesForPeriod",
    "rrstrCardCost", "rrstrCardCountAtBegin", "rrstrCardCountAtEnd", "rrstrCardCountInWork",
    "rrstrCardGNum", "rrstrCardGroup", "rrstrCardGroupNum", "rrstrCardKWGNum", "rrstrCardNum",
    "rrstrCards", "rrstrCards1", "rrstrCardsInBlackList", "rrstrCardsInWork",
    "rrstrCardsNotInWork", "rrstrCategory", "rrstrCertificateOfStateCalculate", "rrstrChSF",
    "rrstrChangingAccountOfClient", "rrstrChangingbalance", "rrstrCharacteristic",
    "rrstrChargeExtra", "rrstrChargedOffBonus", "rrstrChargedOffBonusByCanceled",
    "rrstrChargedOffByCancellation", "rrstrChargedOffPeriod", "rrstrChargedOffToInOC",
    "rrstrChargedToClientsAccount", "rrstrCheckNum", "rrstrChecking", "rrstrChekingCount",
    "rrstrChekingQuota", "rrstrChief", "rrstrChiefAccountant", "rrstrCity", "rrstrClient",
    "rrstrClientAccount", "rrstrClientActive", "rrstrClientAddress", "rrstrClientCards",
    "rrstrClientContr", "rrstrClientCost", "rrstrClientFactAddress", "rrstrClientGroup",
    "rrstrClientInactive", "rrstrClientIndicesFirstSRV", "rrstrClientName", "rrstrClientNum",
    "rrstrClientNumber", "rrstrClientTOCost", "rrstrClientType", "rrstrClientsIssuer",
    "rrstrClientsPrices", "rrstrClubMember", "rrstrClubMembers", "rrstrCode", "rrstrCoeff",
    "rrstrComFuelConsumption", "rrstrCom_Port", "rrstrCommentary", "rrstrCompByClient",
    "rrstrCompensation", "rrstrCompositionDate", "rrstrConductedLoyalty", "rrstrConfirmedObligee",
    "rrstrConsignee", "rrstrContract", "rrstrContractNotPay", "rrstrConverting",
    "rrstrConvertingPrice", "rrstrCorrections", "rrstrCost", "rrstrCostAtDscnt",
    "rrstrCostAtDscntClntPrice", "rrstrCostAtDscntTermPrice", "rrstrCostDiscarding",
    "rrstrCostInCurrencyOfAccount", "rrstrCostInServiceCurrency", "rrstrCostOfInvHoldingWithVAT",
    "rrstrCostOfRendServicesWithVAT", "rrstrCostOfService", "rrstrCostPerKm",
    "rrstrCostReplenishment", "rrstrCostWithOutDiscount", "rrstrCosts", "rrstrCount",
    "rrstrCount1", "rrstrCountOfGoods", "rrstrCountOfService", "rrstrCountOfServices",
    "rrstrCountSrvCardForPeriod", "rrstrCountry", "rrstrCredit", "rrstrCreditAtPOS",
    "rrstrCreditExpire", "rrstrCreditUsePeriod", "rrstrCrossRateCategory",
    "rrstrCurrencyOfAccount", "rrstrCurrent", "rrstrCurrentBlnc", "rrstrCurrentBonus",
    "rrstrCurrentLoyalty", "rrstrCurrentOdometr", "rrstrCurrentSelection",
    "rrstrCurrentSumOfService", "rrstrCustomer", "rrstrDRReceivedToPOS", "rrstrDRSentToPOS",
    "rrstrDRUnrealizedOS", "rrstrDate", "rrstrDateBeginWorkOnline", "rrstrDateFrom",
    "rrstrDateIndebtedness", "rrstrDateOfDCLforming", "rrstrDateOfFormatting", "rrstrDateOfIssue",
    "rrstrDateOfLastPayedTRN", "rrstrDateOfLastTRN", "rrstrDateOfProcessing",
    "rrstrDateOfReception", "rrstrDateOfSrv", "rrstrDateOfSrvLast", "rrstrDateOfwithdrawal",
    "rrstrDateRealized", "rrstrDateReject", "rrstrDateState", "rrstrDateTransference",
    "rrstrDateofChange", "rrstrDateofForming", "rrstrDateofMaking", "rrstrDateofOperation",
    "rrstrDay", "rrstrDayLimit", "rrstrDayLimitFull", "rrstrDealOnCard", "rrstrDealOnCards",
    "rrstrDebet", "rrstrDebetExpire", "rrstrDefferedReplenishment", "rrstrDefferedReplenishments",
    "rrstrDefferedRetirement", "rrstrDelayed", "rrstrDelta", "rrstrDeltaCount", "rrstrDifference",
    "rrstrDimension", "rrstrDirect", "rrstrDirectPayment", "rrstrDiscountSumWithVAT",
    "rrstrDiscountType", "rrstrDiscountVAT", "rrstrDocsDateClosed", "rrstrDocsDateOpen",
    "rrstrDocsReestrNumber", "rrstrDscnt", "rrstrEmail", "rrstrEmitent", "rrstrEmitentNum",
    "rrstrEmitents", "rrstrEmitentsInWhiteList", "rrstrEnd", "rrstrEndDate",
    "rrstrEndOfPeriodBalance", "rrstrEnterprise", "rrstrEvent", "rrstrExceeded", "rrstrExecutor",
    "rrstrExistingLimit", "rrstrExpense", "rrstrFAL", "rrstrFIO", "rrstrFacturaN",
    "rrstrFileReceiving", "rrstrFilial", "rrstrFilledInvoiceSample", "rrstrFirm", "rrstrFirmChief",
    "rrstrFirmInStopList", "rrstrFirms", "rrstrFirmsAccounts", "rrstrFirmsAndFilials",
    "rrstrFirstRecoveryDate", "rrstrFirstService", "rrstrFirstly", "rrstrForContract",
    "rrstrForLSTM", "rrstrFormatCard", "rrstrFormatTKD", "rrstrFormatTKO", "rrstrFormed",
    "rrstrForming", "rrstrFormingCancelReplenishment", "rrstrFri", "rrstrFrom", "rrstrFromBank",
    "rrstrFromClient", "rrstrFromCompany", "rrstrFromCustomers", "rrstrFromDate",
    "rrstrFromSuppliers", "rrstrFuelCode", "rrstrFullName", "rrstrGenDirector", "rrstrGetReport",
    "rrstrGiveOutForPeriodFrom", "rrstrGivedCardCount", "rrstrGoodName", "rrstrGroup",
    "rrstrHandOver", "rrstrHolder", "rrstrHolderAndVRN", "rrstrIBSCode", "rrstrImpId",
    "rrstrInBalanceOnBeginPeriod", "rrstrInWork", "rrstrIncBlnc", "rrstrIncludIndebtedness",
    "rrstrIncluding", "rrstrIncludingAddDiscountShort", "rrstrIncome", "rrstrIncreasePercent",
    "rrstrIncreaseTurnOver", "rrstrIndex", "rrstrIndexActivityCard", "rrstrIndicesForPeriod",
    "rrstrInformThresholdFull", "rrstrInformation", "rrstrInformationThreshold", "rrstrIngoing",
    "rrstrInitialBlnc", "rrstrInitials", "rrstrInvoiceNumSml", "rrstrItogoReplenish",
    "rrstrJobPost", "rrstrKWNumber", "rrstrKindOfPayment", "rrstrKindOfType", "rrstrLastSubGroup",
    "rrstrLegalAddress", "rrstrLess", "rrstrLetterCloseCompare", "rrstrLiabilityForContrPrincipal",
    "rrstrLiabilityForContract", "rrstrLimitInFormedDCL", "rrstrLimitKind", "rrstrLitPer100km",
    "rrstrLitPerUnit", "rrstrLitrOrRub", "rrstrLitre", "rrstrLitres", "rrstrLoroAccount",
    "rrstrLowActivity", "rrstrMFO", "rrstrManager", "rrstrMassKg", "rrstrMaxBonuse",
    "rrstrMaxLimitSutNedMes", "rrstrMaximum", "rrstrMiddleDiscount", "rrstrMiddleName",
    "rrstrMinCountOfService", "rrstrMissedOI", "rrstrMissedOPOIL", "rrstrMon", "rrstrMonth01",
    "rrstrMonth02", "rrstrMonth03", "rrstrMonth04", "rrstrMonth05", "rrstrMonth06", "rrstrMonth07",
    "rrstrMonth08", "rrstrMonth09", "rrstrMonth10", "rrstrMonth11", "rrstrMonth12",
    "rrstrMonthLimit", "rrstrMonthLimitFull", "rrstrMsgAboutAgent", "rrstrMsgAnalists",
    "rrstrMsgAnalistsOC", "rrstrName", "rrstrNameAdrssOfBank", "rrstrNameOfGroupOperation",
    "rrstrNewFormat", "rrstrNewValue", "rrstrNomber", "rrstrNotActive", "rrstrNotActiveCards",
    "rrstrNotInWork", "rrstrNotPass", "rrstrNotPresentToService", "rrstrNotSuccessfully",
    "rrstrNotSuccessfullyRepeateTrue", "rrstrNote", "rrstrNotice", "rrstrNumCar",
    "rrstrNumDateOfContract", "rrstrNumEmitentTO", "rrstrNumber", "rrstrNumberOfCards",
    "rrstrNumberOfQuestionnaires", "rrstrNumberOfTransactions", "rrstrNumberSubItem", "rrstrOKPO",
    "rrstrOdometer", "rrstrOfCustomer", "rrstrOfExecutive", "rrstrOilGas", "rrstrOldFormat",
    "rrstrOnAccount", "rrstrOnAccounts", "rrstrOnAmoutDebit", "rrstrOnAmoutSrv", "rrstrOnCard",
    "rrstrOnCards", "rrstrOnDate", "rrstrOnSum", "rrstrOnlineNotConfirmedInfo",
    "rrstrOnlineServed", "rrstrOnlineType", "rrstrOperation", "rrstrOperatorsCard",
    "rrstrOrganization", "rrstrOrganizationID", "rrstrOriginalValue", "rrstrOthers",
    "rrstrOutBlnc", "rrstrOutgoing", "rrstrOutgoingPays", "rrstrOverdraft", "rrstrOverdraftBound",
    "rrstrOweToUs", "rrstrOwner", "rrstrPIN2", "rrstrPINCode", "rrstrPINOnline", "rrstrPOS",
    "rrstrPOSAddress", "rrstrPOSCost", "rrstrPOSCostInCurrency", "rrstrPOSCurrency",
    "rrstrPOSGroup", "rrstrPOSGroupNum", "rrstrPOSIssuer", "rrstrPOSNum", "rrstrPOSPrice",
    "rrstrPOSPriceInCurrency", "rrstrPPAccounts", "rrstrPackageNumber", "rrstrPaidBy",
    "rrstrParamsOffLine", "rrstrParamsOnLine", "rrstrPartyDate", "rrstrPassedReceivedTK",
    "rrstrPassportData", "rrstrPayByBonus", "rrstrPayByCash", "rrstrPayData", "rrstrPayer",
    "rrstrPayment", "rrstrPaymentCondition", "rrstrPaymentDate", "rrstrPaymentForPeriodFrom",
    "rrstrPaymentNum", "rrstrPaymentOnContract", "rrstrPaymentOrder", "rrstrPaymentStatus",
    "rrstrPercent", "rrstrPercentAtLumpsumRealInLtr", "rrstrPercentComp", "rrstrPercentOfDiscount",
    "rrstrPercentOfDiscountOnTrm", "rrstrPeriod", "rrstrPeriodOfSrv", "rrstrPeriodOfSrvInDB",
    "rrstrPeriodOfValidity", "rrstrPersonDetails", "rrstrPersonel", "rrstrPhrase_0",
    "rrstrPhrase_1", "rrstrPhrase_2", "rrstrPhrase_3", "rrstrPhrase_4", "rrstrPhrase_5",
    "rrstrPinCheck", "rrstrPresentToService", "rrstrPrevOdometr", "rrstrPreviousBonus",
    "rrstrPrice", "rrstrPriceAtDscnt", "rrstrPriceInCurrencyOfAccount",
    "rrstrPriceInServiceCurrency", "rrstrPricePerLit", "rrstrPriceRetailWithVAT",
    "rrstrPriceWithVAT", "rrstrPriceWithoutVAT", "rrstrPrincipal", "rrstrPrivatePersons",
    "rrstrPriznak", "rrstrProActivity", "rrstrProduct", "rrstrPurposeOfAcquisition", "rrstrPurse",
    "rrstrQZTBonus", "rrstrQuantityL", "rrstrQuantityOfBonus", "rrstrQueryRFID", "rrstrQuestion",
    "rrstrRFIDTag", "rrstrRange", "rrstrRealWithoutDiscont", "rrstrRealizDiscounted",
    "rrstrRealizWithoutDis", "rrstrRealization", "rrstrRealizationLitre", "rrstrRealizedOil",
    "rrstrRealizedPeriod", "rrstrRealizedWithVAT", "rrstrRealizedWithoutVAT",
    "rrstrReasonOfDecline", "rrstrReasonOfUnsuccessfulRecovery", "rrstrReceipentBank",
    "rrstrReceive", "rrstrReceived", "rrstrRecipient", "rrstrRecordingDate", "rrstrRecoverylegend",
    "rrstrRegisterDate", "rrstrRemainderFC", "rrstrRemainingBonuse", "rrstrRepeatedly",
    "rrstrReplenishedInOC", "rrstrReportOfAgent", "rrstrReportingPeriod", "rrstrRequestSrv",
    "rrstrResBonus", "rrstrResQZTBonus", "rrstrRestOfForming", "rrstrResult", "rrstrReturn",
    "rrstrReturnedCardCount", "rrstrRubleTurnoverTotal", "rrstrRubleTurnoverTotalReport",
    "rrstrRunBegin", "rrstrRunEnd", "rrstrSRVTurnover", "rrstrSaldoOn",
    "rrstrSaldoOnBeginingOfPeriod", "rrstrSaldoOnEndOfPeriod", "rrstrSaldoOnEndOfPeriodNotConf",
    "rrstrSat", "rrstrSchema", "rrstrSchemeOfBonusCharge", "rrstrSealHere",
    "rrstrSealStampOfSender", "rrstrSeanceRecovery", "rrstrSeller", "rrstrSender",
    "rrstrSerialNumber", "rrstrServedAtPOS", "rrstrServedInAllAmountOf", "rrstrService",
    "rrstrServiceCost", "rrstrServiceCurrency", "rrstrServiceGround", "rrstrServiceNum",
    "rrstrServicePeriod", "rrstrServicePrice", "rrstrServiceQuantity", "rrstrServices",
    "rrstrServices1", "rrstrServicing", "rrstrServicingCard", "rrstrServicingCards",
    "rrstrServicingOnBonus", "rrstrServicingTurnoverTotals", "rrstrSetOutBill",
    "rrstrSettlementAccount", "rrstrSettlementAccountShort", "rrstrShiftDateClose",
    "rrstrShiftDateOpen", "rrstrShowTrns", "rrstrSidesSignature", "rrstrSignResponsiblePerson",
    "rrstrSignalThreshold", "rrstrSignalThresholdFull", "rrstrSignature", "rrstrSignatureOfLetter",
    "rrstrSignatureOfLetter1", "rrstrSignatureOfLetter2", "rrstrSignatureOfLetter3", "rrstrSize",
    "rrstrSoftType", "rrstrSrvAccGoods", "rrstrStartDate", "rrstrState", "rrstrStatus",
    "rrstrStatusOfCheckLastBlackList", "rrstrSubCardGroup", "rrstrSubGroup", "rrstrSuccessfully",
    "rrstrSuccessfullyRepeateFalse", "rrstrSum", "rrstrSumDebtsClientToCompany",
    "rrstrSumDebtsCompanyToClient", "rrstrSumOfVAT", "rrstrSumPrepPaysClientCurrentPeriod",
    "rrstrSumTotal", "rrstrSummOfAgentBonus", "rrstrSummOfInformReward", "rrstrSun",
    "rrstrSurName", "rrstrSurNameOfPersonal", "rrstrSymbols", "rrstrTKD", "rrstrTKDBL",
    "rrstrTKGave", "rrstrTKO", "rrstrTKOBL", "rrstrTagRFIDGrp", "rrstrTakeReport",
    "rrstrTankVolume", "rrstrTarif", "rrstrTarifOfDiscount", "rrstrTarifType", "rrstrTaxRegCode",
    "rrstrTechnicalDirector", "rrstrTelephone", "rrstrTempCredit", "rrstrTerminal",
    "rrstrTerminalCrediting", "rrstrTerminalNum", "rrstrTerminalPrice", "rrstrTerminalPrices",
    "rrstrTerminalTOCost", "rrstrTerminalType", "rrstrThous", "rrstrThreshold", "rrstrThu",
    "rrstrTime", "rrstrTimeSrv", "rrstrTitle", "rrstrTitle1", "rrstrToContract", "rrstrToOC",
    "rrstrTotal", "rrstrTotalAccordingToBank", "rrstrTotalAccordingToCashDesk",
    "rrstrTotalAccountAndCard", "rrstrTotalAmount", "rrstrTotalBy", "rrstrTotalByAllClients",
    "rrstrTotalByCategory", "rrstrTotalByCost", "rrstrTotalByFilials", "rrstrTotalByPeriod",
    "rrstrTotalCard", "rrstrTotalCardGroup", "rrstrTotalClient", "rrstrTotalClientCards",
    "rrstrTotalClientOperation", "rrstrTotalCurrency", "rrstrTotalDealBonuses",
    "rrstrTotalEmitent", "rrstrTotalFirstDatePeriod", "rrstrTotalFor", "rrstrTotalForPaiment",
    "rrstrTotalForPayment", "rrstrTotalForPeriod", "rrstrTotalGroup", "rrstrTotalHave",
    "rrstrTotalHolder", "rrstrTotalIncServices", "rrstrTotalItems", "rrstrTotalKindOfFuel",
    "rrstrTotalNDS", "rrstrTotalOfService", "rrstrTotalPOS", "rrstrTotalPOSGroup",
    "rrstrTotalPrice", "rrstrTotalPurse", "rrstrTotalRealBonuses", "rrstrTotalRealized",
    "rrstrTotalRecords", "rrstrTotalReport", "rrstrTotalSchema", "rrstrTotalSecondDatePeriod",
    "rrstrTotalServCardEndPeriod", "rrstrTotalService", "rrstrTotalServices",
    "rrstrTotalServicesLayout", "rrstrTotalServicing", "rrstrTotalSumWithVAT", "rrstrTotalSumm",
    "rrstrTotalTKPassed", "rrstrTotalTagRFID", "rrstrTotalTagRFIDGroup", "rrstrTotalTerminal",
    "rrstrTotalTransaction", "rrstrTotalWithVAT", "rrstrTotalWithingVAT", "rrstrTotal_PayKind",
    "rrstrTrade", "rrstrTransaction", "rrstrTransactions", "rrstrTransactionsPresent",
    "rrstrTrnDateDiff", "rrstrTrnDates", "rrstrTrnReceiveDate", "rrstrTue", "rrstrTurnOilGoods",
    "rrstrTurnOverCurrentPeriod", "rrstrTurnOverOnPeriod", "rrstrTurnOverStartPeriod", "rrstrType",
    "rrstrTypeActivityCard", "rrstrTypeCard", "rrstrTypeDepOSRepl", "rrstrTypeLimit",
    "rrstrTypeOil", "rrstrTypeQuota", "rrstrTypeSchema", "rrstrUVATNumber",
    "rrstrUnderReportSumWithVAT", "rrstrUnit", "rrstrUnitMeasure", "rrstrUnitShort", "rrstrUse",
    "rrstrVAT", "rrstrVATIncludingDiscount", "rrstrVATNumber", "rrstrVATrate", "rrstrValidity",
    "rrstrValueOfCompensation", "rrstrVarianceAFC", "rrstrVariantsOfResponse", "rrstrVersion",
    "rrstrVolume", "rrstrVolumeMonth", "rrstrWeOwe", "rrstrWed", "rrstrWeekLimit",
    "rrstrWeekLimitFull", "rrstrWithBuyer", "rrstrWithBuyerAndOther",
    "rrstrWithDrawnFromCLientsAccounts", "rrstrWithVAT", "rrstrWorkCard", "rrstrWorker",
    "rrstrWorkerNum", "rrstrYear", "rrstr_ActOfSmartCard", "rrstr_ActRevise", "rrstr_Added",
    "rrstr_BlncEmission", "rrstr_CardsClientNumCards", "rrstr_CardsClientNumCardsSchemes",
    "rrstr_CardsCount", "rrstr_CashMeans", "rrstr_ChargedOffShort", "rrstr_Currency",
    "rrstr_DRUnrealized", "rrstr_Expense", "rrstr_ForPeriod", "rrstr_FromPeriod",
    "rrstr_InfAboutGoodsAndServices", "rrstr_Invoce", "rrstr_NamesOfInvnHoldAndServices",
    "rrstr_NotOverdue", "rrstr_OtherPurse", "rrstr_Parameters", "rrstr_RealizedOnAZS",
    "rrstr_RealizedOnPos", "rrstr_ReplenishedShort", "rrstr_Replenishment", "rrstr_Replenishments",
    "rrstr_Return", "rrstr_ReturnToPos", "rrstr_SelfUsing", "rrstr_Sent", "rrstr_ToPeriod",
    "rrstr_TotalClientsCard", "rrstr_TotalClientsCards", "rrstr_TotalFilial", "rrstr_TotalOnAZS",
    "rrstr_TotalRealized", "rrstr_TotalTariff", "rrstr_Totals", "rrstr_TypeabrDepRepl",
    "rrstr_Used", "rrstr_UsedForPeriod", "rrstr_abrDay", "rrstr_abrDepChngl", "rrstr_abrDepRepl",
    "rrstr_abrDepReplAcc", "rrstr_abrDepReplCrd", "rrstr_abrDepReplOS", "rrstr_abrDepReplOSAcc",
    "rrstr_abrDepReplOSCrd", "rrstr_abrFriday", "rrstr_abrMonday", "rrstr_abrMonth",
    "rrstr_abrSaturday", "rrstr_abrSunday", "rrstr_abrThursday", "rrstr_abrTuesday",
    "rrstr_abrWednesday", "rrstr_abrWeek", "rrstr_abr_POS", "rrstr_fmt_Emitent",
    "rrstr_fmt_Including", "rrstr_fmt_Period", "rrstr_fmt_TerminalNum", "rrstr_fmt_TotalCard",
    "rrstr_fmt_TotalCardGroup", "rrstr_fmt_TotalClient", "rrstr_fmt_TotalCurrency",
    "rrstr_fmt_TotalEmitent", "rrstr_fmt_TotalEmitentTO", "rrstr_fmt_TotalFilial",
    "rrstr_fmt_TotalGroup", "rrstr_fmt_TotalPOS", "rrstr_fmt_TotalPOSGroup",
    "rrstr_fmt_TotalPurse", "rrstr_fmt_TotalService", "rrstr_fmt_TotalTerminal",
    "rrstr_fmt_TransactionsPresentInPeriod", "rrstr_shr_AgrPrice", "rrstr_shr_AgrPricePOS",
    "rrstr_shr_AgrPriceWithDiscount", "rrstr_shr_Count", "rrstr_shr_IncBlnc",
    "rrstr_shr_IncBlncCard", "rrstr_shr_IncBlncPurse", "rrstr_shr_OutBlnc", "rrstr_shr_OutBlncAcc",
    "rrstr_shr_OutBlncAccEndPeriod", "rrstr_shr_OutBlncCrd", "rrstr_smb_CardDatasOfReportDate",
    "rrstr_smb_CardGroup", "rrstr_smb_Client", "rrstr_smb_ClientGroup", "rrstr_smb_DiscountTarif",
    "rrstr_smb_DscntAsOperationPart", "rrstr_smb_Emitent", "rrstr_smb_EmitentGroup",
    "rrstr_smb_FilialOfEmitent", "rrstr_smb_ImportIDClientIDName", "rrstr_smb_POS",
    "rrstr_smb_POSGroup", "rrstr_smb_POSOfEmitent", "rrstr_smb_POSOfTerminal",
    "rrstr_smb_SignsOfValues1", "rrstr_smb_SignsOfValues2", "rrstr_smb_TerminalNum",
    "rrstr_smb_TotalDatasOfPOSInGroup", "rrstr_smb_Worker", "rrstr_smb_long_Client",
    "rrstr_stt_AccChargedOff", "rrstr_stt_ChargedOff", "rrstr_stt_ChargedOff1",
    "rrstr_stt_CrdChargedOff", "rrstr_stt_NotRealizedBalance", "rrstr_stt_NotRealizedBalance1",
    "rrstr_stt_Realized", "rrstr_stt_RealizedAcc", "rrstr_stt_RealizedCrd",
    "rrstr_stt_Replenished", "rrstr_stt_ReplenishedAcc", "rrstr_stt_ReplenishedCrd",
    "rrstr_stt_Spent", "rrstrcardsGiven", "rrstrduration", "rrstrfmtAverageOnMonth",
    "rrstrfmtCurrentPeriod", "rrstrfmtFirstPeriod", "rrstrshrChiefAccountant", "rrstsTKReceived",
    "rrsttrDateOfBlocking", "rstrAVGSumPrice", "rstrAnomaliesCode1", "rstrAnomaliesCode2",
    "rstrAnomaliesCode3", "rstrAnomaliesCode4", "rstrAnomaliesCode5", "rstrAnomaliesDescription",
    "rstrAvgFuelRate", "rstrCFace", "rstrCreated", "rstrCurrentMonth", "rstrDateBeginPrice",
    "rstrDateNotice", "rstrDistance", "rstrKindOfLimitbrief", "rstrLastMonth", "rstrLocation",
    "rstrNoticer", "rstrOdometr", "rstrPetrolTank", "rstrPlanDateNotice", "rstrReturnTRN",
    "rstrServicingTRN", "rstrTypeOfLimitbrief",
};

// Find is the lookup of the table that should own the names, FindInOther that of the table that
// must not know them. The two tests below call this with the lookups swapped, so a name placed in
// the wrong unit fails whichever list holds it.
void ExpectAllPresent(std::span<const std::string_view> Names,
                      String* (*Find)(std::string_view), String* (*FindInOther)(std::string_view)) {
  for (std::string_view Name : Names) {
    const String* Text = Find(Name);
    // Guards the dereference on the next line. A fatal assertion leaves just this helper, so the
    // names after a missing one go unchecked in that run, while the calling test still goes on to
    // compare the sizes.
    ASSERT_NE(Text, nullptr) << Name;
    // A variable that exists but holds no text counts as a failure too, since it would show as a
    // blank caption or message.
    EXPECT_FALSE(Text->empty()) << Name;
    // The names must be disjoint because FindText below asks the application table first: a name
    // present in both would hide the report text behind the application text.
    EXPECT_EQ(FindInOther(Name), nullptr) << Name << " is in both units";
  }
}

TEST(TarnwellTexts, EveryApplicationTextTheProgramNamesExists) {
  ExpectAllPresent(ApplicationTextNames, FindComResource, FindComRepResource);
  // The loop proves that the listed names are in the table; the count proves the reverse, as the
  // names in the list are distinct. A text added to the table but not to the list makes the table
  // one larger and fails here, so the two have to be changed together.
  EXPECT_EQ(ComResources().size(), std::size(ApplicationTextNames));
}

TEST(TarnwellTexts, EveryReportTextTheProgramNamesExists) {
  // Same helper with the lookups exchanged: now the report table must know the names and the
  // application table must not.
  ExpectAllPresent(ReportTextNames, FindComRepResource, FindComResource);
  EXPECT_EQ(ComRepResources().size(), std::size(ReportTextNames));
}

TEST(TarnwellTexts, LookupReachesTheVariableItself) {
  // Addresses are compared, not contents. The lookup returns a pointer to a non-const String, so
  // what is written through it must reach the very variable that code uses by name; a copy with
  // equal text would not do.
  EXPECT_EQ(FindComResource("rstrAll"), &rstrAll);
  // The prefix of a name does not tell its table. This one breaks the usual rrstr spelling, and
  // the next begins with rstr like the application texts, yet both belong to the report table.
  EXPECT_EQ(FindComRepResource("rrstsTKReceived"), &rrstsTKReceived);
  EXPECT_EQ(FindComRepResource("rstrAnomaliesCode5"), &rstrAnomaliesCode5);
  // Names are matched with case: rstrall differs from rstrAll in one letter and must give null,
  // not the nearest entry.
  EXPECT_EQ(FindComResource("rstrall"), nullptr);
  // An empty name is an ordinary miss and gives null as well; a lookup by prefix, for one, would
  // wrongly match the first entry.
  EXPECT_EQ(FindComResource(""), nullptr);
}

// A pattern, the arguments its callers pass, in order.
struct TPattern {
  // A view that does not own its characters. They come from literals in Patterns or from the names
  // in the report table, so they must outlive the list that holds the view.
  std::string_view Name;
  // Sample values in the order in which they must turn up in the formatted text. They are all
  // strings, so the patterns tested with them need string placeholders, even where the value looks
  // like a number.
  std::vector<String> Args;
};

// Format takes its arguments as a braced list, whose length is fixed where the call is written, so
// a vector sized at run time has to be spread out by a case for each count. A pattern with three
// arguments would need a new case here before it can be added to Patterns.
String FormatWith(const String& Pattern, const std::vector<String>& Args) {
  switch (Args.size()) {
    case 1: return Format(Pattern, {Args[0]});
    case 2: return Format(Pattern, {Args[0], Args[1]});
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and the pattern comes back unformatted. With no arguments the caller's search loop
  // would have nothing to look for, and this record alone would make the test fail.
  ADD_FAILURE() << "unexpected argument count";
  return Pattern;
}

// Lets a pattern be named without saying which table holds it. The order of the two lookups has no
// effect as long as no name is in both tables, which ExpectAllPresent checks. The result is null
// when neither table knows the name.
const String* FindText(std::string_view Name) {
  if (const String* Text = FindComResource(Name)) return Text;
  return FindComRepResource(Name);
}

// Builds the list in two steps: the fixed entries with arguments of their own, then the report
// texts whose names contain "fmt" anywhere, which get one sample amount. The period pattern is
// left out of the second step because it is already listed with two dates, and the issuer pattern
// because it is filled only after a replacement and has its own test.
std::vector<TPattern> Patterns() {
  // Application patterns are not gathered by the loop further down, whatever their names, so a new
  // one has to be entered here by hand. Until then the percent sign test reports it. The same goes
  // for a report pattern that has no "fmt" in its name or takes two arguments.
  std::vector<TPattern> Result = {
      {"rstr_fmtmsg_ReadDBRecords", {"%d (%d)"}},
      {"rstr_fmt_FileVer", {"4.0.0.9"}},
      {"rstr_fmt_ProductVer", {"4.0.0.7"}},
      {"rstr_fmtmsg_IsNecessaryConsoleFileVer", {"4.0.1.0"}},
      {"rstr_fmt_AplService", {"Отчеты по электронным талонам"}},
      {"rstr_fmtmsg_IncorrectSortingField", {"qClients.NAME_FULL"}},
      {"rstr_fmtmsg_FldrNotExstsNotCrtd", {"/srv/reports/Отправка/"}},
      {"rstr_fmtmsg_FldrNotExsts", {"/srv/reports/"}},
      {"rstr_fmtmsg_FldrNotCrtd", {"/srv/reports/"}},
      {"rstr_fmtcnf_CreteFldr", {"/srv/reports/"}},
      {"rstr_fmtmsg_ErrorText", {"ORA-01017"}},
      {"rstr_fmtmsg_EnableValueRange", {"1", "99"}},
      {"rstr_fmtmsg_ImpossibleDatasForFinding", {"qClients"}},
      {"rstr_fmtmsg_ErrPeriod", {"05.03.2024 10:00:00", "01.03.2024 00:00:00"}},
      {"rstr_fmt_Reason", {"ошибка создания папки"}},
      {"rstr_fmtmsg_JobsCountOfSending1", {"3"}},
      {"rstr_fmt_ToAddress", {"buh@firm.ru"}},
      {"rstr_fmtmsg_ServiceIsNotFound", {"A65BE366-01C4-4882-87AF-A68BB7F89F77"}},
      {"rstr_rep_not_reliaz", {"[2] Реализация талонов"}},
      {"rrstr_fmt_Period", {"01.03.2024", "31.03.2024"}},
  };
  // Format captions take the value of the data-set field they are bound to.
  for (const TResourceString& Entry : ComRepResources())
    if (Entry.Name.find("fmt") != std::string_view::npos && Entry.Name != "rrstr_fmt_Period" &&
        Entry.Name != "rrstr_fmt_Emitent")
      Result.push_back({Entry.Name, {"12 345,60"}});
  return Result;
}

TEST(TarnwellTexts, PatternsTakeExactlyTheArgumentsTheirCallersPass) {
  for (const TPattern& Case : Patterns()) {
    // The sample list names texts by string, so a misspelt or removed name shows up as null here
    // and must stop the test before the pattern is dereferenced.
    const String* Pattern = FindText(Case.Name);
    ASSERT_NE(Pattern, nullptr) << Case.Name;
    String Result;
    // If Format throws because pattern and arguments do not agree, the test stops with the name of
    // the case, which a bare exception would not give.
    ASSERT_NO_THROW(Result = FormatWith(*Pattern, Case.Args)) << Case.Name;
    // Each search starts behind the previous match, so the arguments must appear in order and not
    // merely somewhere. For "1" and "99" in a result like "x 1 y 99", "1" is found at 2, the
    // search resumes at 3 and finds "99" at 6. With the two exchanged, nothing would be left
    // behind "1" to match "99".
    size_t From = 0;
    for (const String& Arg : Case.Args) {
      const size_t At = Result.find(Arg, From);
      // Catches an argument that the pattern silently leaves out. It must be fatal: String::npos
      // is the largest size_t, so going on would wrap round when the length is added. For a
      // two-character argument From would become 1, and the next search would start from a
      // meaningless place.
      ASSERT_NE(At, String::npos) << Case.Name << ": " << Result << " lacks " << Arg;
      From = At + Arg.size();
    }
  }
}

TEST(TarnwellTexts, TextsThatAreNoPatternsHoldNoPercentSign) {
  // The issuer pattern starts the list because Patterns leaves it out on purpose, although it does
  // hold a placeholder.
  std::vector<std::string_view> PatternNames = {"rrstr_fmt_Emitent"};
  // The vector returned by Patterns lives just until this loop ends. The names remain usable
  // afterwards because the copied views point at literals or at the resource table, not into that
  // vector.
  for (const TPattern& Case : Patterns()) PatternNames.push_back(Case.Name);
  for (TResourceTable Table : {ComResources(), ComRepResources()}) {
    for (const TResourceString& Entry : Table) {
      if (std::ranges::find(PatternNames, Entry.Name) == PatternNames.end()) {
        // A percent sign in an unlisted text means a pattern whose arguments nobody checks, or a
        // plain text that would be misread if it were ever passed to Format. A new pattern belongs
        // in Patterns, which both exempts it here and puts its arguments to the test.
        EXPECT_EQ(Entry.Text->find('%'), String::npos) << Entry.Name;
      }
    }
  }
}

TEST(TarnwellTexts, RecordCountPatternYieldsAPatternForTheCounts) {
  // The message is filled in two passes. The argument here is itself a pattern, so the first pass
  // puts "%d (%d)" into the text as plain characters and leaves both placeholders for later.
  const String Counts = Format(rstr_fmtmsg_ReadDBRecords, {"%d (%d)"});
  // The second pass turns them into "12 (3)". This depends on the first pass not expanding what it
  // inserts, and on the surrounding text holding no placeholder of its own that would use up one
  // of the counts.
  EXPECT_NE(Format(Counts, {12, 3}).find("12 (3)"), String::npos);
}

TEST(TarnwellTexts, IssuerPatternTakesNumberAndNameInPlaceOfEachString) {
  // The string slot is widened into a number and a name before formatting. The inserted text
  // contains "%s" again, so the replacement has to continue behind what it has just put in;
  // looking at it again would never come to an end.
  const String Pattern =
      StringReplace(rrstr_fmt_Emitent, "%s", "[%.4d]%s", rfReplaceAll | rfIgnoreCase);
  // The number comes first because its placeholder now stands before the name. The precision in
  // "%.4d" pads with zeros to at least four digits, so 7 becomes 0007 and the text holds "[0007]"
  // directly followed by the name.
  EXPECT_NE(Format(Pattern, {7, "ТопливоСервис"}).find("[0007]ТопливоСервис"), String::npos);
}

TEST(TarnwellTexts, RusCharExists) {
  // The cases mark the borders of the check. Signs such as the euro take several bytes in UTF-8,
  // so a byte above 127 proves nothing. The letters ё and Ё (U+0451, U+0401) lie outside the run
  // from А to я (U+0410 to U+044F), so a test of that run alone would miss them. Ґ (U+0490) is
  // stored as D2 90 and shares its first byte with the sign U+0482, stored as D2 82, so the first
  // byte alone cannot decide either.
  const struct {
    // Read as UTF-8, so the source file has to be kept and compiled in that encoding for the
    // Cyrillic cases to mean what they show.
    const char* Text;
    bool Expected;
  } Cases[] = {
      {"", false},
      {"Report 2024", false},
      {"€ № «»", false},
      {"\xD2\x82", false},  // U+0482, a Cyrillic sign, not a letter
      {"Отчет", true},
      {"abc ё", true},
      {"Ёлка", true},
      {"Ґанок", true},
  };
  // A non-fatal check, so one wrong case does not hide the others; the text is printed because the
  // compared values are mere booleans.
  for (const auto& Case : Cases) EXPECT_EQ(RusCharExists(Case.Text), Case.Expected) << Case.Text;
}

// A host folder of its own, with the package's files written into it.
class TarnwellLanguages : public ::testing::Test {
protected:
  // Runs before each test of the fixture. The folder has to exist before the host name can point
  // into it, and the reset comes last so that the next request for the module starts from this
  // folder and not from what an earlier test left behind.
  void SetUp() override {
    // mkdtemp needs the six X characters at the very end and overwrites them in place with a
    // unique suffix, which is why it gets the writable buffer of a String and not a literal.
    String Template = (std::filesystem::temp_directory_path() / "tarnwell-XXXXXX").string();
    // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown, which
    // then finds Folder empty.
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    // Template now holds the real name. The slash is added once here because the file names are
    // simply appended to Folder.
    Folder = Template + "/";
    // No file called "console" is ever created by these tests. The name serves to tell the module
    // which folder is the host's, the one where Write puts its files.
    SetHostExecutableName(Folder + "console");
    ResetComLanguages();
  }

  void TearDown() override {
    // The module goes first, while the folder still exists: in one test it has opened a database
    // file there, which should be let go before the file is deleted.
    ResetComLanguages();
    // The host name is state shared by the whole process, so it must not go on naming a folder
    // that is about to disappear.
    SetHostExecutableName("");
    std::filesystem::remove_all(Folder);
  }

  // Binary mode keeps line ends and the byte order mark exactly as the test spells them. The
  // stream is a temporary that is closed at the end of the statement, so the content is on disk
  // before the next line reads it. Opening truncates, so a second call with the same name replaces
  // the file, which the last test relies on.
  void Write(const char* Name, const String& Text) {
    std::ofstream(Folder + Name, std::ios::binary) << Text;
  }

  // Ends in a slash once SetUp has run.
  String Folder;
};

TEST_F(TarnwellLanguages, WithoutSettingsNothingIsTranslated) {
  Write(PhraseFileName, "Отчет\tReport\n");
  // A phrase file by itself does not bring the module into being; the settings file decides that.
  EXPECT_EQ(GetComLanguages(), nullptr);
  String S = "Отчет";
  // Without a module the text comes back as it went in, so callers need not ask first whether
  // translation is on.
  EXPECT_EQ(TranslateAplText(S), "Отчет");
  // With no module the first of the two texts, the Russian one, is chosen.
  EXPECT_EQ(CaseMessageTxt("Схема не определена!", "Scheme is not defined!"), "Схема не определена!");
}

TEST_F(TarnwellLanguages, RussianUserGetsNoLanguagesModule) {
  // Language 25 is Russian, the language the texts are already written in, and the settings name
  // no dictionary database.
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=25\n");
  Write(PhraseFileName, "Отчет\tReport\n");
  // Null despite settings and phrases both being present: with nothing to translate and no
  // dictionary to maintain, there is no reason for a module. Callers must therefore take null as a
  // normal answer, not as an error.
  EXPECT_EQ(GetComLanguages(), nullptr);
  String S = "Отчет";
  EXPECT_EQ(TranslateAplText(S), "Отчет");
}

TEST_F(TarnwellLanguages, OtherLanguageTranslatesThroughTheDictionary) {
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  // Each line covers one rule of the format. The byte order mark must be dropped, or the first key
  // would not match "Отчет"; the carriage return too, or the value would be "Report\r". Of two
  // lines for "Все" the first wins, and the empty line is passed over. A phrase without a tab is
  // marked as one to leave alone, and the later line that does translate it must not lift the
  // mark.
  Write(PhraseFileName,
        "\xEF\xBB\xBF" "Отчет\tReport\r\n"
        "Все\tAll\r\n"
        "Все\tEverything\r\n"
        "\r\n"
        "ООО «Ромашка»\r\n"
        "ООО «Ромашка»\tRomashka Ltd\r\n");
  TLanguagesDM* Languages = GetComLanguages();
  ASSERT_NE(Languages, nullptr);
  // The second request must return the same object, not another one with equal settings, since
  // callers may hold on to the pointer.
  EXPECT_EQ(GetComLanguages(), Languages);
  EXPECT_EQ(Languages->GET_USER_APL_LANG_ID(), 9);
  EXPECT_TRUE(Languages->IsNecessaryAplTrans());
  // The settings say nothing about reports here, so this shows the default: reports are translated
  // along with the application unless TranslateReports turns that off.
  EXPECT_TRUE(Languages->IsNecessaryRepTrans());

  String Report = "Отчет";
  EXPECT_EQ(TranslateAplText(Report), "Report");
  // TranslateAplText hands its result back and leaves the argument untouched, unlike the RESOURCE
  // methods below, which write into it.
  EXPECT_EQ(Report, "Отчет");

  String All = "Все";
  Languages->RESOURCE_REP_TXT(All);
  // Gives "All" and not "Everything", because the first of the two lines for the phrase counts.
  EXPECT_EQ(All, "All");
  String Unknown = "Неизвестно";
  Languages->RESOURCE_APL_TXT(Unknown);
  // An unknown phrase empties the argument, so the source text is lost to a caller that kept no
  // copy. That is why the variable is assigned afresh on the next line.
  EXPECT_EQ(Unknown, "");
  Unknown = "Неизвестно";
  // The wrapper hides that: where the module has no translation, it falls back to the text it was
  // given.
  EXPECT_EQ(TranslateAplText(Unknown), "Неизвестно");

  String Firm = "ООО «Ромашка»";
  EXPECT_TRUE(Languages->IsNotTranslated(Firm));
  // The firm name stays Russian although the last line of the file offers "Romashka Ltd" for it,
  // as the mark takes precedence over the translation.
  EXPECT_EQ(TranslateAplText(Firm), "ООО «Ромашка»");
  // Marks are compared with case; one small letter at the start of the name makes it another
  // phrase.
  EXPECT_FALSE(Languages->IsNotTranslated("ООО «ромашка»"));
  // A phrase that has a translation is known to the dictionary but not marked, so being listed in
  // the file is not enough.
  EXPECT_FALSE(Languages->IsNotTranslated("Отчет"));
  // Both texts come from the caller, and neither is in the phrase file. The module is needed just
  // to decide that the second one is wanted.
  EXPECT_EQ(CaseMessageTxt("Схема не определена!", "Scheme is not defined!"), "Scheme is not defined!");
}

TEST_F(TarnwellLanguages, ReportsCanStayRussianAndDictionaryMayBeMissing) {
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\nTranslateReports=0\n");
  TLanguagesDM* Languages = GetComLanguages();
  // No phrase file is written in this test, and the module must be made all the same; a missing
  // dictionary is not an error.
  ASSERT_NE(Languages, nullptr);
  EXPECT_TRUE(Languages->IsNecessaryAplTrans());
  // The two switches are independent: TranslateReports=0 turns off report texts and leaves the
  // application's on.
  EXPECT_FALSE(Languages->IsNecessaryRepTrans());
  String S = "Отчет";
  // Translation is on but there are no phrases to draw on, so the lookup fails and the source text
  // is returned.
  EXPECT_EQ(TranslateAplText(S), "Отчет");
}

TEST_F(TarnwellLanguages, TranslatorsWorkstationHasTheDictionaryAndTranslatesNothing) {
  // The language is Russian as in the test that expects null, but a dictionary database is named.
  // That alone is enough for the module to be made, since someone has to be able to edit the
  // dictionary.
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=25\n[DICTIONARY]\nDatabase=Phrases.db\n");
  Write(PhraseFileName, "Отчет\tReport\n");
  // The name has to agree with the Database value in the settings, which gives no folder and is
  // thus looked for beside the host.
  Write("Phrases.db", "");  // an empty file is an empty database
  TLanguagesDM* Languages = GetComLanguages();
  ASSERT_NE(Languages, nullptr);
  // A module being there does not mean that texts are to be translated; callers have to ask these
  // two switches as well.
  EXPECT_FALSE(Languages->IsNecessaryAplTrans());
  EXPECT_FALSE(Languages->IsNecessaryRepTrans());
  String S = "Отчет";
  // The phrase file does offer "Report", so it is the language and not a missing phrase that keeps
  // the text Russian.
  EXPECT_EQ(TranslateAplText(S), "Отчет");
  EXPECT_EQ(CaseMessageTxt("Схема не определена!", "Scheme is not defined!"), "Схема не определена!");
  // The settings above name no schema, so this is the default value.
  EXPECT_EQ(Languages->DictionarySchema(), "LANG");
  // The session must come about even though the database is empty; its contents are not looked at
  // here.
  EXPECT_NE(Languages->Session(), nullptr);

  // Without a dictionary database there is no session.
  TLanguagesDM Plain(9, true, "");
  // This module is built directly, not through GetComLanguages, so it takes its values from the
  // constructor and exists beside the kept one, whose session it must not pick up.
  EXPECT_EQ(Plain.Session(), nullptr);
}

TEST_F(TarnwellLanguages, ModuleIsKeptUntilReset) {
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  ASSERT_NE(GetComLanguages(), nullptr);
  Write(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=25\n");
  // The file now describes a Russian user without a database, for whom a fresh start gives null. A
  // module still being returned shows that the settings are not read again while one is kept.
  EXPECT_NE(GetComLanguages(), nullptr);
  ResetComLanguages();
  // After the reset the new settings take effect. A change to the file during a run therefore
  // needs ResetComLanguages, and pointers obtained earlier should not be used past that call.
  EXPECT_EQ(GetComLanguages(), nullptr);
}

}  // namespace
