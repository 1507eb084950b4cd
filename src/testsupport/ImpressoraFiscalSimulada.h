/*
 * Lets a test drive code written against DriverImpressoraFiscal with no printer attached. The test
 * scripts the object first through the inline setters (failures, exceptions, answers), passes it
 * on as the driver, and afterwards reads operacoes() to check which commands came and in what
 * order. What a test sets is held in this instance alone and must be set before the call it is
 * meant to affect.
 */
#pragma once

#include "devices/ImpressoraFiscal.h"

#include <QStringList>

namespace pellurix {

// The simulated fiscal printer of the tests: keeps what it was asked to do, in order ("LEITURA_X",
// "REDUCAO_Z", "MEMORIA_FISCAL 010124 310124 C" ...), and fails the operations a test names.
class ImpressoraFiscalSimulada : public DriverImpressoraFiscal {
public:
    bool abrirPorta() override;
    bool fecharPorta() override;
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override;
    bool vendeItem(PainelStatus* painel, const ItemCupom& item) override;
    bool iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor) override;
    bool efetuaFormaPagamento(PainelStatus* painel, const QString& indiceEcf, const QString& nome,
        const QString& textoExtra, const Decimal& valor) override;
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override;
    bool cancelaCupom(PainelStatus* painel) override;
    bool cupomAberto() override;
    bool avaliaRetorno() override;
    bool analisaEstado(const QString& comando, int codigo) override;

    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override;
    bool fechaComprovanteVinculado() override;
    bool comprovanteVinculadoAberto() override;
    bool abreRelatorioGerencial() override;
    bool textoRelatorioGerencial(const QString& texto) override;
    bool fechaRelatorioGerencial() override;

    QString numeroSerie() override;
    QString contadorReinicioOperacao() override;
    Decimal vendaBrutaDia() override;
    Decimal grandeTotal() override;
    QString contadorReducaoZ() override;
    QStringList aliquotas() override;

    bool leituraX(PainelStatus* painel) override;
    bool reducaoZ(PainelStatus* painel) override;
    bool leituraMemoriaFiscal(
        PainelStatus* painel, const QString& inicial, const QString& final, bool completa) override;
    bool sangria(PainelStatus* painel, const QString& valor) override;
    bool suprimento(PainelStatus* painel, const QString& valor) override;
    bool valeTroco(PainelStatus* painel, const QString& valor) override;
    bool acionaGaveta(PainelStatus* painel) override;
    // Answers from a flag that is true from construction, so the code under test meets a printer
    // with truncation unless semTruncamento() was called first.
    bool suportaTruncamento() const override { return m_truncamento; }
    bool programaTruncamento(int escolha) override;
    bool programaHorarioVerao(const QString& escolha) override;
    bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) override;
    bool programaAliquota(const Decimal& aliquota) override;
    // Hands out m_erro, which is empty on a new object; none of the inline setters writes it.
    QString erro() const override { return m_erro; }

    // A reference to the live list, not a copy: to compare the operations before and after a step,
    // a test has to copy it first.
    const QStringList& operacoes() const { return m_operacoes; }
    // The operation named (as the first word recorded) fails from now on.
    void falhar(const QString& operacao) { m_falhas << operacao; }
    // Throws from the operation named, as a library fault would.
    void lancar(const QString& operacao) { m_lancar << operacao; }
    // No inline setter turns truncation back on, so a test that needs both cases is clearest with
    // two objects.
    void semTruncamento() { m_truncamento = false; }
    // What the printer tells when asked ("NUMERO_CUPOM", "CONTADOR_Z", "ALIQUOTAS" are recorded).
    void definirNumeroCupom(int numero) { m_numeroCupom = numero; }
    void definirNumeroSerie(const QString& serie) { m_serie = serie; }
    void definirContadorReducaoZ(const QString& contador) { m_contadorZ = contador; }
    void definirAliquotas(const QStringList& linhas) { m_aliquotas = linhas; }

private:
    // The name comes apart from its detail because falhar() goes by the name alone: to fail
    // "MEMORIA_FISCAL 010124 310124 C" a test names just MEMORIA_FISCAL.
    bool registrar(const QString& operacao, const QString& detalhe = {});
    QStringList m_operacoes;
    QStringList m_falhas;
    QStringList m_lancar;
    QString m_erro;
    bool m_truncamento = true;
    int m_numeroCupom = 0;
    // Preset, unlike m_contadorZ and m_aliquotas, which start empty: a test that depends on those
    // has to define them.
    QString m_serie = QStringLiteral("BE0123456789");
    QString m_contadorZ;
    QStringList m_aliquotas;
};

} // namespace pellurix
