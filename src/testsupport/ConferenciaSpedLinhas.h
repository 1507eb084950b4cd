#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of an EFD ICMS/IPI file as the independent checker reads them, and the rules each part of the checker
// applies to them (ConferenciaSped.cpp: frame, layout and totals; ConferenciaSpedDocumentos.cpp: the documents of
// block C; ConferenciaSpedApuracao.cpp: the assessment of block E). Internal to the checker.
namespace pellurix::teste::efd {

struct Linha {
    int numero = 0;
    QStringList campos; // campos[0] is REG
    QString reg() const { return campos.value(0); }
    QString campo(int n) const { return campos.value(n - 1); } // n as the layout numbers them (REG = 1)
};

// A document of block C: its C100 and the C170 and C190 under it.
struct Documento {
    const Linha* c100 = nullptr;
    QList<const Linha*> c170;
    QList<const Linha*> c190;
    QString situacao() const { return c100->campo(6); }
    bool saida() const { return c100->campo(2) == QLatin1String("1"); }
    bool proprio() const { return c100->campo(3) == QLatin1String("0"); }
    // A document written with its values (regular, extemporaneous, complementary, special regime).
    bool comValores() const;
    QString nome() const; // "NF 123" for the checker's texts
};

struct Arquivo {
    QList<Linha> linhas;
    QList<Documento> documentos;
    QDate inicio, fim; // the period of 0000
    QString cnpj, uf; // the taxpayer's, of 0000
    // The lines of a record, in the file's order.
    QList<const Linha*> doTipo(const QString& reg) const;
};

// "1234,56" in cents; nothing for a text that is not such a number (an empty field is 0).
std::optional<long long> centavos(const QString& texto);
// A field's value in cents, 0 when it is no number.
long long valor(const Linha& linha, int campo);
QDate data(const QString& texto);
QString reais(long long centavos);

void conferirDocumentos(const Arquivo& arquivo, QStringList& faltas);
void conferirApuracao(const Arquivo& arquivo, QStringList& faltas);

} // namespace pellurix::teste::efd
