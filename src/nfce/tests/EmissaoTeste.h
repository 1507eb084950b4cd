#pragma once

#include "DocumentoTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QList>
#include <QStringList>
#include <memory>

// An installation issuing NFC-e for branch 1 against the tax-authority double: certificate, CSC, schemas,
// services table, a roll layout that records each print (and whose copy), pauses that only count, and the
// seeded order made ready for a note (consumer in São Paulo with CPF, NCM and CFOP on the item).
namespace pellurix::teste {

class EmissaoTeste : public NFCeTeste {
public:
    static QList<bool> vias; // one entry per print: true for the consumer's copy
    static QList<int> pausas; // the milliseconds of each pause

protected:
    void SetUp() override;
    void TearDown() override;
    // The order's NFC document most recently cloned.
    int ultimaNFC() const;
    // Another order of the same sale, ready for a note like the fixture's.
    int novoPedido();
    void prepararPedido(int chave);
    QString valor(const QString& sql, const QVariantList& valores = {}) const;
    QString arquivoXml(const QString& chaveAcesso) const;

    std::unique_ptr<SefazTeste> sefaz;
};

} // namespace pellurix::teste
