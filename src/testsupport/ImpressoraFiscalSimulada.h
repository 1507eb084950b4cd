#pragma once

#include "devices/ImpressoraFiscal.h"

#include <QStringList>

namespace pellurix {

// The simulated fiscal printer of the tests: keeps what it was asked to do, in order ("LEITURA_X",
// "REDUCAO_Z", "MEMORIA_FISCAL 010124 310124 C" ...), and fails the operations a test names.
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
    int numeroCupom() override;
    QString contadorReducaoZ() override;
    QStringList aliquotas() override;
    QString erro() const override { return m_erro; }

    const QStringList& operacoes() const { return m_operacoes; }
    // The operation named (as the first word recorded) fails from now on.
    void falhar(const QString& operacao) { m_falhas << operacao; }
    void semTruncamento() { m_truncamento = false; }
    // What the printer tells when asked ("NUMERO_CUPOM", "CONTADOR_Z", "ALIQUOTAS" are recorded).
    void definirNumeroCupom(int numero) { m_numeroCupom = numero; }
    void definirContadorReducaoZ(const QString& contador) { m_contadorZ = contador; }
    void definirAliquotas(const QStringList& linhas) { m_aliquotas = linhas; }

private:
    bool registrar(const QString& operacao, const QString& detalhe = {});
    QStringList m_operacoes;
    QStringList m_falhas;
    QString m_erro;
    bool m_truncamento = true;
    int m_numeroCupom = 0;
    QString m_contadorZ;
    QStringList m_aliquotas;
};

} // namespace pellurix
