#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The fiscal printer (ECF) as the screens see it: the ECF_ routines tell the user what went wrong and
// answer whether the operation was done; the device itself stands behind a driver, one per model. Until
// the models' drivers exist, the simulated printer stands in (demonstration and tests).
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
    virtual QString erro() const = 0;
};

// The simulated printer: keeps what it was asked to do, in order ("LEITURA_X", "REDUCAO_Z",
// "MEMORIA_FISCAL 010124 310124 C" ...), and fails the operations a test names.
class ImpressoraFiscalSimulada : public DriverImpressoraFiscal {
public:
    bool abrirPorta() override;
    bool leituraX() override;
    bool reducaoZ() override;
    bool leituraMemoriaFiscal(const QString& inicial, const QString& final, bool completa) override;
    bool suportaTruncamento() const override { return m_truncamento; }
    bool programaTruncamento(int escolha) override;
    bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) override;
    bool programaAliquota(const QString& indiceEAliquota) override;
    bool programaHorarioVerao() override;
    bool acionaGaveta() override;
    QString erro() const override { return m_erro; }

    const QStringList& operacoes() const { return m_operacoes; }
    // The operation named (as the first word recorded) fails from now on.
    void falhar(const QString& operacao) { m_falhas << operacao; }
    void semTruncamento() { m_truncamento = false; }

private:
    bool registrar(const QString& operacao, const QString& detalhe = {});
    QStringList m_operacoes;
    QStringList m_falhas;
    QString m_erro;
    bool m_truncamento = true;
};

// The driver the ECF_ routines use (the simulated printer until another is installed).
void definirDriverImpressoraFiscal(std::unique_ptr<DriverImpressoraFiscal> driver);
DriverImpressoraFiscal& driverImpressoraFiscal();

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

} // namespace pellurix
