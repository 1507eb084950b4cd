#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// The look-up of post-dated cheques (CHEQ_PRE): the filtered list, the search by number, the date typed
// in the search box, and the marks (with their total) the settlement of marked cheques takes.
namespace pellurix {

struct FiltroChequesPre {
    QString cliente; // empty: every cheque that has a client
    QString fornecedor; // empty: any
    QChar situacao = QLatin1Char('A'); // 'A' open, 'B' settled, 'T' all
    QDate de;
    QDate ate;
    bool ordemPorEmitente = false; // else by deposit date (the opening order)
};
// Open cheques with a client, deposit date today - 30 to today + 30.
FiltroChequesPre Filtro_Padrao_Cheques_Pre();

struct LinhaChequePre {
    qint64 chave = 0;
    QString numero;
    QString emitente;
    Decimal valor;
    QDate entrada;
    QDate baixa;
    QDate deposito;
    QString situacao;
    QString cpfCnpj;
    QString rgInscricao;
    QString codigoCliente;
    QString nomeCliente;
    QString nomeFornecedor;
    int fornecedor = 1;
    QString cmc7;
    QString banco;
    QString agencia;
    QString conta;
    QString observacao;
    QString fone1;
};

QList<LinhaChequePre> Consulta_Cheques_Pre(const FiltroChequesPre& filtro);
// Every cheque whose number contains the text (taken literally), whatever the filter.
QList<LinhaChequePre> Consulta_Cheques_Pre_Numero(const QString& texto, bool ordemPorEmitente);

// "010125" -> "01/01/25"; "01/01/25" stays; anything else is empty (searches nothing).
QString Formata_Data_Digitada(const QString& texto);

// The row the search box finds by the "Consultar por" option (1 number ... 8 client's name; the dates
// typed as by Formata_Data_Digitada), -1 when none.
int Busca_Linha_Cheque_Pre(const QList<LinhaChequePre>& linhas, int opcao, const QString& texto);

// The marks of one opening of the look-up: never written, lost when the list is read again.
class MarcacaoChequesPre {
public:
    // F8: unmarks a marked cheque, marks an open one; a settled one is refused (told). True when it changed.
    bool alterna(const LinhaChequePre& linha);
    // The cheque of the CMC7 line among the rows (its index, -1 when none, told); a marked one is unmarked
    // after the question, an open one marked, a settled one refused.
    int marcaPorCMC7(const QList<LinhaChequePre>& linhas, const QString& cmc7);
    // F9: false when nothing is marked (told, total reset) or when the question for several cheques is
    // declined (the marks dropped).
    bool confirmaBaixa();
    bool marcado(qint64 chave) const { return m_chaves.contains(chave); }
    const Decimal& total() const { return m_total; }
    int quantidade() const { return static_cast<int>(m_chaves.size()); }
    // The marked keys in the order of the rows.
    QList<qint64> chaves(const QList<LinhaChequePre>& linhas) const;
    void limpa();

private:
    void marca(const LinhaChequePre& linha);
    void desmarca(const LinhaChequePre& linha);
    QSet<qint64> m_chaves;
    Decimal m_total;
};

} // namespace pellurix
