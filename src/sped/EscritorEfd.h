#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

// Writes the EFD ICMS/IPI file ("SPED.txt") record by record, as the writer library the generation screen
// was made for: Inicia_SPED, one call per record with the record's values in the layout's order, Finaliza_SPED.
// Each call answers 0, or -1 after appending the reason to "Erro.txt" of the output folder; a refused record
// is not written. Each record is checked against the layout version its 0000 names (COD_VER). Lines are
// "|REG|f1|...|fn|" + CRLF in ISO 8859-1. The totalling records (x990, 9900,
// 9990, 9999) take no values: the writer counts the lines itself.
namespace pellurix::sped {

inline constexpr int EfdOk = 0;
inline constexpr int EfdErro = -1;

class EscritorEfd {
public:
    EscritorEfd() = default;
    EscritorEfd(const EscritorEfd&) = delete;
    EscritorEfd& operator=(const EscritorEfd&) = delete;

    // Output folder and tables folder (both created when missing); empties Erro.txt and starts SPED.txt.
    int Inicia_SPED(const QString& pastaSaida, const QString& pastaTabelas);
    // Closes the file. A file left without its 9999 is removed: half a file must not pass for one.
    int Finaliza_SPED();

    // Any record of the layout by its name; the named calls below go through here.
    int registro(const QString& reg, const QStringList& valores = {});

    int Registro0000(const QStringList& v) { return registro(QStringLiteral("0000"), v); }
    int Registro0001(const QStringList& v) { return registro(QStringLiteral("0001"), v); }
    int Registro0005(const QStringList& v) { return registro(QStringLiteral("0005"), v); }
    int Registro0100(const QStringList& v) { return registro(QStringLiteral("0100"), v); }
    int Registro0150(const QStringList& v) { return registro(QStringLiteral("0150"), v); }
    int Registro0190(const QStringList& v) { return registro(QStringLiteral("0190"), v); }
    int Registro0200(const QStringList& v) { return registro(QStringLiteral("0200"), v); }
    int Registro0400(const QStringList& v) { return registro(QStringLiteral("0400"), v); }
    int Registro0500(const QStringList& v) { return registro(QStringLiteral("0500"), v); }
    int Registro0990() { return registro(QStringLiteral("0990")); }
    int RegistroB001(const QStringList& v) { return registro(QStringLiteral("B001"), v); }
    int RegistroB990() { return registro(QStringLiteral("B990")); }
    int RegistroC001(const QStringList& v) { return registro(QStringLiteral("C001"), v); }
    int RegistroC100(const QStringList& v) { return registro(QStringLiteral("C100"), v); }
    int RegistroC170(const QStringList& v) { return registro(QStringLiteral("C170"), v); }
    int RegistroC190(const QStringList& v) { return registro(QStringLiteral("C190"), v); }
    int RegistroC990() { return registro(QStringLiteral("C990")); }
    int RegistroD001(const QStringList& v) { return registro(QStringLiteral("D001"), v); }
    int RegistroD990() { return registro(QStringLiteral("D990")); }
    int RegistroE001(const QStringList& v) { return registro(QStringLiteral("E001"), v); }
    int RegistroE100(const QStringList& v) { return registro(QStringLiteral("E100"), v); }
    int RegistroE110(const QStringList& v) { return registro(QStringLiteral("E110"), v); }
    int RegistroE116(const QStringList& v) { return registro(QStringLiteral("E116"), v); }
    int RegistroE200(const QStringList& v) { return registro(QStringLiteral("E200"), v); }
    int RegistroE210(const QStringList& v) { return registro(QStringLiteral("E210"), v); }
    int RegistroE250(const QStringList& v) { return registro(QStringLiteral("E250"), v); }
    int RegistroE990() { return registro(QStringLiteral("E990")); }
    int RegistroG001(const QStringList& v) { return registro(QStringLiteral("G001"), v); }
    int RegistroG990() { return registro(QStringLiteral("G990")); }
    int RegistroH001(const QStringList& v) { return registro(QStringLiteral("H001"), v); }
    int RegistroH990() { return registro(QStringLiteral("H990")); }
    int RegistroK001(const QStringList& v) { return registro(QStringLiteral("K001"), v); }
    int RegistroK990() { return registro(QStringLiteral("K990")); }
    int Registro1001(const QStringList& v) { return registro(QStringLiteral("1001"), v); }
    int Registro1010(const QStringList& v) { return registro(QStringLiteral("1010"), v); }
    int Registro1990() { return registro(QStringLiteral("1990")); }
    int Registro9001(const QStringList& v) { return registro(QStringLiteral("9001"), v); }
    int Registro9900() { return registro(QStringLiteral("9900")); }
    int Registro9990() { return registro(QStringLiteral("9990")); }
    int Registro9999() { return registro(QStringLiteral("9999")); }

    // The file being (or last) written.
    QString caminhoArquivo() const { return m_arquivo.fileName(); }

private:
    int erro(const QString& texto);
    int totalizador(const QString& reg);
    bool gravaLinha(const QString& reg, const QStringList& campos);

    QFile m_arquivo;
    QString m_arquivoErros;
    bool m_encerrado = false; // 9999 written
    QStringList m_ordemTipos; // record types in the order of their first line
    QHash<QString, int> m_linhasPorTipo;
    QHash<QChar, int> m_linhasPorBloco;
    QChar m_blocoAberto;
    int m_totalLinhas = 0;
    int m_versao = 0; // the layout version of the file, from its 0000
};

} // namespace pellurix::sped
