#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QDateEdit;
class QLineEdit;
class QTableWidget;

// A look-up of the rows of a date period (vouchers by issue date, card batches by sale date): the period
// preset to 30 days around today, the grid on the last row, a search field that moves to the first row its
// rule finds, F11 to the period, Enter or Ctrl+Enter OK, Esc Cancel. The key of the chosen row for the caller.
namespace pellurix {

class TF_ConsultaPeriodo : public QDialog {
    Q_OBJECT
public:
    struct Linha {
        qint64 chave = 0;
        QStringList colunas;
        QString busca; // what the search compares (upper case)
    };

    TF_ConsultaPeriodo(const QString& nome, const QString& titulo, const QString& rotuloBusca,
        const QStringList& colunas, QWidget* pai = nullptr);

    qint64 chaveEscolhida() const;
    void Pesquisar();
    void Buscar(const QString& texto);

    QDateEdit* C_DataIni = nullptr;
    QDateEdit* C_DataFim = nullptr;
    QLineEdit* C_Consulta = nullptr;
    QTableWidget* Grade = nullptr;

protected:
    // The rows of the period, in the grid's order.
    virtual QList<Linha> linhas(const QDate& de, const QDate& ate) const = 0;
    // The row a typed whole number goes to (its key by default).
    virtual bool numeroCorresponde(const Linha& linha, qint64 numero) const { return linha.chave == numero; }
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QList<Linha> m_linhas;
};

} // namespace pellurix
