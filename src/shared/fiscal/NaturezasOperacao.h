#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The natures of operation an NF-e prints, kept in NAT_OPERACAO (earlier entry) or NAT_OPERACAO_NOVA (the
// current assistant, from the date NFE-DATA_VERSAO_ASSISTENTE of branch 1 on), and the questions about the
// purpose of a CFOP's row of NAT_OPER.
namespace pellurix {

// "NAT_OPERACAO_NOVA" when forced, without a date, or on or after the threshold; "NAT_OPERACAO" otherwise.
void Tabela_Nat_Operacao_Data(bool forcarNova, QString& tabela, const QDate& emissao);
// A blank date mask "  /  /    " is today in these three.
bool Usa_Nat_Operacao_Nova(const QString& data);
void Coluna_Codigo_Nat_Operacao(const QString& data, QString& coluna);
void Codigo_Padrao_Nat_Operacao(const QString& data, QString& codigo);

// Items "003 - Venda de mercadoria" of the operations for a purpose or a CFOP; an empty list when the
// query finds none (the caller's list then keeps its items).
QStringList Carrega_Naturezas_Operacao(const QString& data, const QString& cfop, const QString& finalidade);
QStringList Carrega_Todas_Naturezas_Operacao();
void Naturezas_Compativeis(const QString& cfop, QString& lista);
// The compatible operation used most among the last 30 authorised NF-e of the branch, as |003|; empty when none.
void Natureza_Compativel_Mais_Usada(const QString& cfop, int filial, QString& codigo);

void Finalidade_Natureza(const QString& cfop, QString& finalidade);
bool Natureza_E_Venda(const QString& cfop);
bool Natureza_E_Devolucao(const QString& cfop);
void Descricao_Finalidade(const QString& finalidade, QString& texto);

// The answers the NF-e entry screen's assistant keeps for the life of the screen.
class TWizardNF {
public:
    QString UFDestino;
    quint8 Finalidade = 0; // 1/2 Venda, 4 Devolução, 5 Remessa, 6 Serviços, 7 Transferência, 8 Retorno ...
    quint8 Motivo = 0; // 0 consumption, 1 resale, 2 question skipped
    quint8 OperacaoDest = 0; // 0 same state, 1 another state, 2 abroad
    quint8 Operacao = 0; // 0 inbound, 1 outbound
    quint8 TipoContribuinte = 0; // 1 not an ICMS contributor, 0 contributor

    void SetFinalidade(quint8 v) { Finalidade = v; }
    void SetMotivo(quint8 v) { Motivo = v; }
    void SetOperacao(quint8 v) { Operacao = v; }
    void SetOperacaoDest(quint8 v) { OperacaoDest = v; }
    void SetTipoContribuinte(quint8 v) { TipoContribuinte = v; }
    void SetUFDestino(const QString& v) { UFDestino = v; }
    void GetMotivo(QString& texto) const;
    int GetMotivoIndex() const { return Motivo == 0 ? 0 : 1; }
    int GetOperacaoIndex() const { return Operacao == 0 ? 0 : 1; }
    int GetOperacaoDestIndex() const { return OperacaoDest == 0 ? 0 : 1; }
    int GetTipoContribuinteIndex() const { return TipoContribuinte == 0 ? 0 : 1; }
};

} // namespace pellurix
