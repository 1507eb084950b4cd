#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The fiscal printer (ECF) as the screens see it: the ECF_ routines find the printer that serves the
// operator, tell the user what went wrong and answer whether the operation was done. The device itself
// stands behind a driver, one per model. No model's driver ships yet: a configured model without its
// driver is told to the user and nothing is reported as done. Presentation mode (CONFIG
// "AA_DEMO-APRESENTACAO" = "S") answers as a demonstration without a printer.
namespace pellurix {

// What a model's driver does. Each operation answers true when the printer did it; on false, erro()
// tells why in the user's words.
class DriverImpressoraFiscal {
public:
    virtual ~DriverImpressoraFiscal() = default;
    virtual bool abrirPorta() = 0;
    virtual bool leituraX() = 0;
    virtual bool reducaoZ() = 0;
    // Dates as six digits (ddmmyy); complete or simplified reading.
    virtual bool leituraMemoriaFiscal(const QString& inicial, const QString& final, bool completa) = 0;
    // Models without the option answer false with suportaTruncamento() false.
    virtual bool suportaTruncamento() const = 0;
    virtual bool programaTruncamento(int escolha) = 0; // 0 truncation, 1 rounding
    virtual bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) = 0;
    virtual bool programaAliquota(const QString& indiceEAliquota) = 0;
    virtual bool programaHorarioVerao() = 0;
    virtual bool acionaGaveta() = 0;
    // Number of the current coupon; 0 when the printer gave none.
    virtual int numeroCupom() = 0;
    // Count of Z reductions as the printer tells it; empty when it could not be read.
    virtual QString contadorReducaoZ() = 0;
    // The tax rates stored in the printer (Daruma), one line each: the code, "|" and the rate ("01|18,00",
    // "F1|0"); empty when nothing was read.
    virtual QStringList aliquotas() = 0;
    virtual QString erro() const = 0;
};

// Printer types of the operator's settings ("Imp_Fiscal-Impressora").
enum TipoImpressoraFiscal {
    EcfNenhuma = 0,
    EcfBematech = 1,
    EcfElgin = 10,
    EcfDaruma = 11,
    EcfEpson = 12,
    EcfBematechContadores = 13,
    EcfUrano = 15,
};

// Installs the driver of one printer type (nullptr removes it).
void definirDriverImpressoraFiscal(int tipo, std::unique_ptr<DriverImpressoraFiscal> driver);
// The installed driver of the type; nullptr, after telling the user, when none is.
DriverImpressoraFiscal* driverImpressoraFiscal(int tipo);

int Retorna_TipoImpressoraFiscal();
// "COM1".."COM8", "LPT1", "LPT2", or "NENHUMA" (none).
QString Retorna_PortaImpressoraFiscal();
QString Retorna_ModeloApresentacao();
// True when the branch's CONFIG "AA_DEMO-APRESENTACAO" is "S".
bool Modo_Apresentacao_ECF();

// True when the workstation's settings name a fiscal printer: a port and a model.
bool Impressora_Fiscal_Configurada();

// The system's fiscal-printer routines. Each shows the wait text while the printer works and tells the
// user, in the shared box, when the printer refused; false then.
bool ECF_AbrePorta();
bool ECF_AcionaGaveta();
bool ECF_LeituraX();
bool ECF_ReducaoZ();
// Asks for the complete ("C") or simplified ("S") reading first; another answer is refused.
bool ECF_LeituraMemoriaFiscal(const QString& inicial, const QString& final);
bool ECF_ProgramaTruncamento(int escolha);
bool ECF_ProgramaFormaPagamento(const QString& descricao, bool vinculadaTef);
bool ECF_ProgramaAliquota(const QString& indiceEAliquota);
bool ECF_ProgramaHorarioVerao();
// Number of the current coupon of the workstation's printer (types 1, 10, 11, 12, 15); 0 when the printer
// gives none or another type is set. Presentation mode: 999998.
int ECF_NumeroCupom();

} // namespace pellurix
