#pragma once

#include "shared/firebird/ComandoPreparado.h"
#include "shared/firebird/ValoresFirebird.h"

#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <memory>
#include <vector>

namespace pellurix::firebird {

class DriverFirebird;

// One statement of a QSqlQuery on DriverFirebird. A forward-only query keeps only the current row and
// converts a field when it is read; a scrollable one keeps the rows it has fetched.
class ResultadoFirebird : public QSqlResult {
public:
    explicit ResultadoFirebird(DriverFirebird* driver);
    ~ResultadoFirebird() override;

    // The output fields and the current row of a forward-only read as fetched, for a reader that converts
    // each field straight into its own type (LinhaFirebird.h); no fields before a statement is prepared.
    const std::vector<CampoMensagem>& camposDeSaida() const;
    const unsigned char* linhaBruta() const { return m_linha.data(); }

protected:
    bool savePrepare(const QString& sql) override;
    bool prepare(const QString& sql) override;
    bool exec() override;
    void bindValue(int posicao, const QVariant& valor, QSql::ParamType tipo) override;
    bool reset(const QString& sql) override;
    QVariant data(int campo) override;
    bool isNull(int campo) override;
    bool fetch(int linha) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override { return -1; }
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant handle() const override;
    void detachFromResultSet() override;

private:
    void executar();
    void descreverSaida(); // the record and the row buffer of the statement's output
    // A value wider than its parameter runs the statement with that parameter cast wide (ParametrosLargos.h).
    void alargarTextosCurtos();
    Firebird::ITransaction* transacaoDoComando();
    // The bound values as the statement's input message (in m_entrada); null when it takes none.
    unsigned char* mensagemDeEntrada(Firebird::ITransaction* transacao, const ComandoPreparado::Formato*& formato);
    void buscarPrimeiraLinha(); // a select's first row into m_linha, at once: its failure raises
    bool lerLinha(); // the next row into m_linha
    void fecharCursor(); // and commits a transaction of the statement's own
    void encerrarPropria(bool confirmar);
    void devolverComando();
    LeituraNumerica leituraNumerica() const;
    QVariant campoDaLinha(int campo);

    QPointer<DriverFirebird> m_driver;
    quint64 m_geracao = 0;
    std::unique_ptr<ComandoPreparado> m_comando;
    QSqlRecord m_registro;
    Referencia<Firebird::IResultSet> m_cursor;
    Firebird::ITransaction* m_transacaoDaLeitura = nullptr; // reads BLOBs of the rows
    quint64 m_propria = 0; // a transaction started for this statement alone
    std::vector<unsigned char> m_linha;
    std::vector<CampoMensagem> m_pedido; // the format of the bound values
    std::vector<unsigned char> m_entrada; // the input message
    bool m_linhaUnica
        = false; // a row fetched at execution (a select's first, an EXECUTE PROCEDURE's), not yet handed out
    std::vector<std::vector<QVariant>> m_linhas; // rows fetched by a scrollable query
    int m_linhasAfetadas = -1;
    // The count of a statement that ran in a transaction of the program is asked of the server only when a
    // caller wants it: the question is a round trip of its own, and few statements' callers look.
    bool m_contarAoPedir = false;
};

} // namespace pellurix::firebird
